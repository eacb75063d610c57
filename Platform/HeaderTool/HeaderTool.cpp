// The header tool: reads one header, finds the reflection markers (UCLASS, USTRUCT,
// UENUM, UPROPERTY, UFUNCTION, dynamic delegate declarations) and writes
//   Foo.generated.h  - the body macro for each GENERATED_BODY line;
//   Foo.gen.cpp      - the registration of the header's types.
// The declarations stay the single source: names, flags and parameter names come from
// the markers and the declarations that follow them; types, offsets and layouts are
// left to the compiler through templates. So is what the garbage collector follows: the
// object references among the properties (also inside containers and structures) come
// from the member types, and a class's AddReferencedObjects is found by name lookup (its
// own declaration or its nearest base's).
//
// It understands the subset of C++ that reflected declarations use. A declaration it
// cannot read stops the build with the file and line.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Token
{
	std::string Text;
	int Line = 0;
	bool bIdent = false;
};

std::string GInput;

[[noreturn]] void Fail(int Line, const std::string& Message)
{
	std::cerr << GInput << ":" << Line << ": error: " << Message << "\n";
	std::exit(1);
}

std::vector<Token> Tokenize(const std::string& Src)
{
	std::vector<Token> Out;
	int Line = 1;
	size_t i = 0;
	const size_t N = Src.size();
	while (i < N)
	{
		const char C = Src[i];
		if (C == '\n')
		{
			++Line;
			++i;
			continue;
		}
		if (std::isspace(static_cast<unsigned char>(C)))
		{
			++i;
			continue;
		}
		if (C == '/' && i + 1 < N && Src[i + 1] == '/')
		{
			while (i < N && Src[i] != '\n') ++i;
			continue;
		}
		if (C == '/' && i + 1 < N && Src[i + 1] == '*')
		{
			i += 2;
			while (i + 1 < N && !(Src[i] == '*' && Src[i + 1] == '/'))
			{
				if (Src[i] == '\n') ++Line;
				++i;
			}
			i += 2;
			continue;
		}
		if (C == '#')
		{
			// Preprocessor lines (with continuations) are not declarations.
			while (i < N && Src[i] != '\n')
			{
				if (Src[i] == '\\' && i + 1 < N && Src[i + 1] == '\n')
				{
					++Line;
					++i;
				}
				++i;
			}
			continue;
		}
		if (C == '"' || C == '\'')
		{
			const size_t Start = i++;
			while (i < N && Src[i] != C)
			{
				if (Src[i] == '\\') ++i;
				++i;
			}
			++i;
			Out.push_back({Src.substr(Start, i - Start), Line, false});
			continue;
		}
		if (std::isalpha(static_cast<unsigned char>(C)) || C == '_')
		{
			const size_t Start = i;
			while (i < N && (std::isalnum(static_cast<unsigned char>(Src[i])) || Src[i] == '_')) ++i;
			Out.push_back({Src.substr(Start, i - Start), Line, true});
			continue;
		}
		if (std::isdigit(static_cast<unsigned char>(C)))
		{
			const size_t Start = i;
			while (i < N && (std::isalnum(static_cast<unsigned char>(Src[i])) || Src[i] == '.' || Src[i] == '\'')) ++i;
			Out.push_back({Src.substr(Start, i - Start), Line, false});
			continue;
		}
		if (C == ':' && i + 1 < N && Src[i + 1] == ':')
		{
			Out.push_back({"::", Line, false});
			i += 2;
			continue;
		}
		Out.push_back({std::string(1, C), Line, false});
		++i;
	}
	return Out;
}

std::string Join(const std::vector<Token>& Toks, size_t From, size_t To)
{
	std::string Out;
	for (size_t i = From; i < To; ++i)
	{
		const std::string& T = Toks[i].Text;
		if (!Out.empty())
		{
			const char Prev = Out.back();
			const bool bWordPrev = std::isalnum(static_cast<unsigned char>(Prev)) || Prev == '_';
			const bool bWordNext = std::isalnum(static_cast<unsigned char>(T[0])) || T[0] == '_';
			if ((bWordPrev && bWordNext) || Prev == ',' || (Prev == '>' && bWordNext)) Out += ' ';
		}
		Out += T;
	}
	return Out;
}

struct Specifier
{
	std::string Key;
	std::string Value;
};

// Splits "A, B = C, meta = (X = Y)" at top-level commas.
std::vector<Specifier> ParseSpecifiers(const std::vector<Token>& Toks, size_t From, size_t To)
{
	std::vector<Specifier> Out;
	size_t i = From;
	while (i < To)
	{
		size_t End = i;
		int Depth = 0;
		while (End < To)
		{
			const std::string& T = Toks[End].Text;
			if (T == "(" || T == "[" || T == "{") ++Depth;
			else if (T == ")" || T == "]" || T == "}") --Depth;
			else if (T == "," && Depth == 0) break;
			++End;
		}
		if (End > i)
		{
			Specifier S;
			S.Key = Toks[i].Text;
			if (i + 1 < End && Toks[i + 1].Text == "=")
			{
				std::string V = Join(Toks, i + 2, End);
				if (V.size() >= 2 && V.front() == '"' && V.back() == '"') V = V.substr(1, V.size() - 2);
				S.Value = V;
			}
			Out.push_back(S);
		}
		i = End + 1;
	}
	return Out;
}

bool HasSpec(const std::vector<Specifier>& Specs, const std::string& Key)
{
	for (const Specifier& S : Specs)
		if (S.Key == Key) return true;
	return false;
}

std::string SpecValue(const std::vector<Specifier>& Specs, const std::string& Key)
{
	for (const Specifier& S : Specs)
		if (S.Key == Key) return S.Value;
	return {};
}

// Index of the token closing the bracket that opens at Open.
size_t MatchClose(const std::vector<Token>& Toks, size_t Open)
{
	const std::string O = Toks[Open].Text;
	const std::string C = O == "(" ? ")" : O == "{" ? "}" : O == "[" ? "]" : ">";
	int Depth = 0;
	for (size_t i = Open; i < Toks.size(); ++i)
	{
		if (Toks[i].Text == O) ++Depth;
		else if (Toks[i].Text == C && --Depth == 0) return i;
	}
	Fail(Toks[Open].Line, "unbalanced '" + O + "'");
}

enum class EAccess
{
	Public,
	Protected,
	Private
};

struct PropertyDecl
{
	std::string Name;
	std::string Flags;
	int Line = 0;
};

struct ParamDecl
{
	std::string Type;
	std::string Name;
	bool bRef = false;
};

struct FunctionDecl
{
	std::string Name;
	std::string ReturnType;
	std::vector<ParamDecl> Params;
	std::string Flags;
	bool bStatic = false;
	bool bConst = false;
	bool bEvent = false;
	bool bNativeEvent = false;
	int Line = 0;
};

struct TypeDecl
{
	enum EKind
	{
		Class,
		Struct
	} Kind = Class;
	std::string Name;
	std::string Super;
	std::vector<Specifier> Specs;
	int BodyLine = -1;
	std::vector<PropertyDecl> Properties;
	std::vector<FunctionDecl> Functions;
};

struct EnumDecl
{
	std::string Name;       // registered name
	std::string CppType;    // the C++ type used in properties
	std::string Form;       // UEnumCppForm value
	bool bScoped = false;
	std::string Underlying;
	std::vector<std::string> Names;
	std::vector<long long> Values;
};

struct DelegateDecl
{
	std::string Name;
	std::vector<ParamDecl> Params;
};

std::string PropertyFlagsFor(const std::vector<Specifier>& Specs, EAccess Access)
{
	std::set<std::string> F;
	for (const Specifier& S : Specs)
	{
		const std::string& K = S.Key;
		if (K == "EditAnywhere") F.insert("CPF_Edit");
		else if (K == "EditInstanceOnly") { F.insert("CPF_Edit"); F.insert("CPF_DisableEditOnTemplate"); }
		else if (K == "EditDefaultsOnly") { F.insert("CPF_Edit"); F.insert("CPF_DisableEditOnInstance"); }
		else if (K == "VisibleAnywhere") { F.insert("CPF_Edit"); F.insert("CPF_EditConst"); }
		else if (K == "VisibleInstanceOnly") { F.insert("CPF_Edit"); F.insert("CPF_EditConst"); F.insert("CPF_DisableEditOnTemplate"); }
		else if (K == "VisibleDefaultsOnly") { F.insert("CPF_Edit"); F.insert("CPF_EditConst"); F.insert("CPF_DisableEditOnInstance"); }
		else if (K == "BlueprintReadWrite") F.insert("CPF_BlueprintVisible");
		else if (K == "BlueprintReadOnly") { F.insert("CPF_BlueprintVisible"); F.insert("CPF_BlueprintReadOnly"); }
		else if (K == "BlueprintAssignable") F.insert("CPF_BlueprintAssignable");
		else if (K == "Interp") { F.insert("CPF_Edit"); F.insert("CPF_BlueprintVisible"); F.insert("CPF_Interp"); }
		else if (K == "Instanced") { F.insert("CPF_ExportObject"); F.insert("CPF_InstancedReference"); }
		else if (K == "Export") F.insert("CPF_ExportObject");
		else if (K == "Transient") F.insert("CPF_Transient");
		else if (K == "SaveGame") F.insert("CPF_SaveGame");
		else if (K == "Config") F.insert("CPF_Config");
		else if (K == "EditFixedSize") F.insert("CPF_EditFixedSize");
	}
	if (Access == EAccess::Protected) F.insert("CPF_NativeAccessSpecifierProtected");
	else if (Access == EAccess::Private) F.insert("CPF_NativeAccessSpecifierPrivate");
	else F.insert("CPF_NativeAccessSpecifierPublic");
	std::string Out;
	for (const std::string& S : F) Out += (Out.empty() ? "" : " | ") + S;
	return Out.empty() ? "CPF_None" : Out;
}

class Parser
{
public:
	explicit Parser(std::vector<Token> InToks) : Toks(std::move(InToks)) {}

	std::vector<TypeDecl> Types;
	std::vector<EnumDecl> Enums;
	std::vector<DelegateDecl> Delegates;

	void Run()
	{
		size_t i = 0;
		while (i < Toks.size())
		{
			const std::string& T = Toks[i].Text;
			if (T == "UCLASS" || T == "USTRUCT")
				i = ParseType(i);
			else if (T == "UENUM")
				i = ParseEnum(i);
			else if (T.rfind("DECLARE_DYNAMIC_MULTICAST_DELEGATE", 0) == 0)
				i = ParseDelegate(i);
			else if (T == "UPROPERTY" || T == "UFUNCTION")
				Fail(Toks[i].Line, T + " outside a reflected class or structure");
			else
				++i;
		}
	}

private:
	std::vector<Token> Toks;

	size_t Expect(size_t i, const std::string& What)
	{
		if (i >= Toks.size() || Toks[i].Text != What)
			Fail(i < Toks.size() ? Toks[i].Line : 0, "expected '" + What + "'");
		return i;
	}

	size_t ParseDelegate(size_t i)
	{
		const size_t Open = Expect(i + 1, "(");
		const size_t Close = MatchClose(Toks, Open);
		std::vector<std::vector<Token>> Args;
		SplitTopLevel(Open + 1, Close, Args);
		if (Args.empty()) Fail(Toks[i].Line, "delegate declaration without a name");
		DelegateDecl D;
		D.Name = Args[0].empty() ? "" : Args[0][0].Text;
		for (size_t a = 1; a + 1 < Args.size(); a += 2)
		{
			ParamDecl P;
			P.Type = Join(Args[a], 0, Args[a].size());
			P.Name = Args[a + 1].empty() ? "Param" : Args[a + 1][0].Text;
			D.Params.push_back(P);
		}
		Delegates.push_back(D);
		return Close + 1;
	}

	void SplitTopLevel(size_t From, size_t To, std::vector<std::vector<Token>>& Out)
	{
		std::vector<Token> Cur;
		int Depth = 0;
		for (size_t i = From; i < To; ++i)
		{
			const std::string& T = Toks[i].Text;
			if (T == "(" || T == "<" || T == "{" || T == "[") ++Depth;
			else if (T == ")" || T == ">" || T == "}" || T == "]") --Depth;
			if (T == "," && Depth == 0)
			{
				Out.push_back(Cur);
				Cur.clear();
				continue;
			}
			Cur.push_back(Toks[i]);
		}
		if (!Cur.empty()) Out.push_back(Cur);
	}

	size_t ParseEnum(size_t i)
	{
		const size_t Open = Expect(i + 1, "(");
		size_t j = MatchClose(Toks, Open) + 1;
		EnumDecl E;
		std::string Namespace;
		if (j < Toks.size() && Toks[j].Text == "namespace")
		{
			Namespace = Toks[j + 1].Text;
			Expect(j + 2, "{");
			j += 3;
		}
		Expect(j, "enum");
		++j;
		if (Toks[j].Text == "class" || Toks[j].Text == "struct")
		{
			E.bScoped = true;
			++j;
		}
		const std::string CppName = Toks[j].Text;
		++j;
		if (Toks[j].Text == ":")
		{
			size_t k = j + 1;
			while (Toks[k].Text != "{") ++k;
			E.Underlying = Join(Toks, j + 1, k);
			j = k;
		}
		Expect(j, "{");
		const size_t Close = MatchClose(Toks, j);
		std::vector<std::vector<Token>> Items;
		SplitTopLevel(j + 1, Close, Items);
		long long Next = 0;
		for (auto Item : Items)
		{
			for (size_t k = 0; k < Item.size(); ++k)
				if (Item[k].Text == "UMETA")
				{
					Item.resize(k);
					break;
				}
			if (Item.empty()) continue;
			E.Names.push_back(Item[0].Text);
			long long V = Next;
			for (size_t k = 0; k + 1 < Item.size(); ++k)
				if (Item[k].Text == "=")
				{
					std::string Lit;
					for (size_t m = k + 1; m < Item.size() && Item[m].Text != "UMETA"; ++m) Lit += Item[m].Text;
					V = std::strtoll(Lit.c_str(), nullptr, 0);
				}
			E.Values.push_back(V);
			Next = V + 1;
		}
		if (!Namespace.empty())
		{
			E.Name = Namespace;
			E.CppType = Namespace + "::" + CppName;
			E.Form = "UEnumCppForm::Namespaced";
		}
		else
		{
			E.Name = CppName;
			E.CppType = CppName;
			E.Form = E.bScoped ? "UEnumCppForm::EnumClass" : "UEnumCppForm::Regular";
		}
		Enums.push_back(E);
		size_t End = Close + 1;
		if (!Namespace.empty())
		{
			while (End < Toks.size() && Toks[End].Text != "}") ++End;
			++End;
		}
		return End;
	}

	size_t ParseType(size_t i)
	{
		TypeDecl D;
		D.Kind = Toks[i].Text == "UCLASS" ? TypeDecl::Class : TypeDecl::Struct;
		const size_t Open = Expect(i + 1, "(");
		const size_t Close = MatchClose(Toks, Open);
		D.Specs = ParseSpecifiers(Toks, Open + 1, Close);
		size_t j = Close + 1;
		if (Toks[j].Text != "class" && Toks[j].Text != "struct") Fail(Toks[j].Line, "expected class or struct");
		const bool bClassKeyword = Toks[j].Text == "class";
		++j;
		// Name: the last identifier before ':' or '{' (skipping API macros and 'final').
		size_t k = j;
		while (Toks[k].Text != ":" && Toks[k].Text != "{") ++k;
		for (size_t m = j; m < k; ++m)
			if (Toks[m].bIdent && Toks[m].Text != "final") D.Name = Toks[m].Text;
		if (Toks[k].Text == ":")
		{
			size_t m = k + 1;
			while (Toks[m].Text == "public" || Toks[m].Text == "protected" || Toks[m].Text == "private" ||
			       Toks[m].Text == "virtual")
				++m;
			size_t End = m;
			while (Toks[End].Text != "," && Toks[End].Text != "{") ++End;
			D.Super = Join(Toks, m, End);
			while (Toks[k].Text != "{") ++k;
		}
		const size_t BodyOpen = k;
		const size_t BodyClose = MatchClose(Toks, BodyOpen);
		EAccess Access = bClassKeyword ? EAccess::Private : EAccess::Public;
		size_t m = BodyOpen + 1;
		while (m < BodyClose)
		{
			const std::string& T = Toks[m].Text;
			if ((T == "public" || T == "protected" || T == "private") && Toks[m + 1].Text == ":")
			{
				Access = T == "public" ? EAccess::Public : T == "protected" ? EAccess::Protected : EAccess::Private;
				m += 2;
			}
			else if (T == "GENERATED_BODY" || T == "GENERATED_UCLASS_BODY" || T == "GENERATED_USTRUCT_BODY")
			{
				D.BodyLine = Toks[m].Line;
				Access = D.Kind == TypeDecl::Class ? EAccess::Private : EAccess::Public;
				m = MatchClose(Toks, m + 1) + 1;
			}
			else if (T == "UPROPERTY")
			{
				m = ParseProperty(m, D, Access);
			}
			else if (T == "UFUNCTION")
			{
				m = ParseFunction(m, D, Access);
			}
			else if (T == "{" || T == "(")
			{
				m = MatchClose(Toks, m) + 1;
			}
			else
			{
				++m;
			}
		}
		Types.push_back(D);
		return BodyClose + 1;
	}

	size_t ParseProperty(size_t m, TypeDecl& D, EAccess Access)
	{
		const size_t Open = Expect(m + 1, "(");
		const size_t Close = MatchClose(Toks, Open);
		const auto Specs = ParseSpecifiers(Toks, Open + 1, Close);
		size_t j = Close + 1;
		// The declaration runs to ';' at the top level.
		size_t NameAt = 0;
		int Depth = 0;
		bool bStopped = false;
		size_t End = j;
		for (; End < Toks.size(); ++End)
		{
			const std::string& T = Toks[End].Text;
			if (Depth == 0 && T == ";") break;
			if (T == "(" || T == "[" || T == "{")
			{
				if (Depth == 0 && !bStopped) bStopped = true;
				End = MatchClose(Toks, End);
				continue;
			}
			if (T == "<") ++Depth;
			else if (T == ">") --Depth;
			else if (Depth == 0 && (T == "=" || T == ":")) bStopped = true;
			else if (!bStopped && Depth == 0 && Toks[End].bIdent) NameAt = End;
		}
		if (!NameAt) Fail(Toks[m].Line, "cannot read the property declaration");
		PropertyDecl P;
		P.Name = Toks[NameAt].Text;
		P.Flags = PropertyFlagsFor(Specs, Access);
		P.Line = Toks[m].Line;
		D.Properties.push_back(P);
		return End + 1;
	}

	size_t ParseFunction(size_t m, TypeDecl& D, EAccess Access)
	{
		const size_t Open = Expect(m + 1, "(");
		const size_t Close = MatchClose(Toks, Open);
		const auto Specs = ParseSpecifiers(Toks, Open + 1, Close);
		size_t j = Close + 1;
		// Find the parameter list: the first '(' at depth 0 preceded by an identifier.
		size_t ParenAt = 0;
		int Depth = 0;
		for (size_t k = j; k < Toks.size(); ++k)
		{
			const std::string& T = Toks[k].Text;
			if (T == "<") ++Depth;
			else if (T == ">") --Depth;
			else if (T == "(" && Depth == 0 && k > j && Toks[k - 1].bIdent)
			{
				ParenAt = k;
				break;
			}
			else if (T == ";" || T == "{")
				break;
		}
		if (!ParenAt) Fail(Toks[m].Line, "cannot read the function declaration");
		FunctionDecl F;
		F.Line = Toks[m].Line;
		F.Name = Toks[ParenAt - 1].Text;
		std::vector<Token> Ret;
		for (size_t k = j; k < ParenAt - 1; ++k)
		{
			const std::string& T = Toks[k].Text;
			if (T == "static") F.bStatic = true;
			else if (T == "virtual" || T == "FORCEINLINE" || T == "inline" || T == "explicit") continue;
			else Ret.push_back(Toks[k]);
		}
		F.ReturnType = Join(Ret, 0, Ret.size());
		const size_t ParenClose = MatchClose(Toks, ParenAt);
		std::vector<std::vector<Token>> Params;
		SplitTopLevel(ParenAt + 1, ParenClose, Params);
		for (auto& P : Params)
		{
			if (P.size() == 1 && P[0].Text == "void") continue;
			ParamDecl PD;
			std::vector<Token> Clean;
			for (size_t k = 0; k < P.size(); ++k)
			{
				if (P[k].Text == "UPARAM")
				{
					size_t Pc = k + 1;
					int Dp = 0;
					for (; Pc < P.size(); ++Pc)
					{
						if (P[Pc].Text == "(") ++Dp;
						else if (P[Pc].Text == ")" && --Dp == 0) break;
					}
					for (size_t q = k + 2; q < Pc; ++q)
						if (P[q].Text == "ref") PD.bRef = true;
					k = Pc;
					continue;
				}
				if (P[k].Text == "=") break;
				Clean.push_back(P[k]);
			}
			if (Clean.empty()) continue;
			PD.Name = Clean.back().Text;
			PD.Type = Join(Clean, 0, Clean.size() - 1);
			F.Params.push_back(PD);
		}
		size_t k = ParenClose + 1;
		while (k < Toks.size() && Toks[k].Text != ";" && Toks[k].Text != "{")
		{
			if (Toks[k].Text == "const") F.bConst = true;
			++k;
		}
		const size_t End = Toks[k].Text == "{" ? MatchClose(Toks, k) : k;

		std::set<std::string> Fl;
		if (HasSpec(Specs, "BlueprintImplementableEvent"))
		{
			F.bEvent = true;
			Fl.insert("FUNC_Event");
			Fl.insert("FUNC_BlueprintEvent");
		}
		else if (HasSpec(Specs, "BlueprintNativeEvent"))
		{
			F.bEvent = true;
			F.bNativeEvent = true;
			Fl.insert("FUNC_Event");
			Fl.insert("FUNC_BlueprintEvent");
			Fl.insert("FUNC_Native");
		}
		else
		{
			Fl.insert("FUNC_Native");
			Fl.insert("FUNC_Final");
		}
		if (HasSpec(Specs, "BlueprintCallable")) Fl.insert("FUNC_BlueprintCallable");
		if (HasSpec(Specs, "BlueprintPure") && SpecValue(Specs, "BlueprintPure") != "false")
		{
			Fl.insert("FUNC_BlueprintCallable");
			Fl.insert("FUNC_BlueprintPure");
		}
		Fl.insert(Access == EAccess::Public ? "FUNC_Public" : Access == EAccess::Protected ? "FUNC_Protected" : "FUNC_Private");
		for (const std::string& S : Fl) F.Flags += (F.Flags.empty() ? "" : " | ") + S;
		D.Functions.push_back(F);
		return End + 1;
	}
};

std::string StripPrefix(const std::string& Name, char Prefix)
{
	return !Name.empty() && Name[0] == Prefix ? Name.substr(1) : Name;
}

std::string RegisteredClassName(const std::string& Name)
{
	// The one-letter kind prefix (A, U) goes.
	return Name.size() > 1 && (Name[0] == 'A' || Name[0] == 'U') && std::isupper(static_cast<unsigned char>(Name[1]))
	           ? Name.substr(1)
	           : Name;
}

std::string Quote(const std::string& S) { return "TEXT(\"" + S + "\")"; }

std::string FileId(const std::string& Base)
{
	std::string Out = "FID_";
	for (char C : Base) Out += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
	return Out;
}
}

int main(int argc, char** argv)
{
	std::string Package, Header, Source;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		const std::string K = argv[i];
		if (K == "--package") Package = argv[i + 1];
		else if (K == "--input") GInput = argv[i + 1];
		else if (K == "--header") Header = argv[i + 1];
		else if (K == "--source") Source = argv[i + 1];
	}
	if (Package.empty() || GInput.empty() || Header.empty() || Source.empty())
	{
		std::cerr << "usage: TvHeaderTool --package /Script/Name --input Foo.h --header Foo.generated.h --source Foo.gen.cpp\n";
		return 2;
	}
	std::ifstream In(GInput, std::ios::binary);
	if (!In)
	{
		std::cerr << GInput << ": cannot read\n";
		return 1;
	}
	std::stringstream Buf;
	Buf << In.rdbuf();
	Parser P(Tokenize(Buf.str()));
	P.Run();

	std::string Base = GInput.substr(GInput.find_last_of('/') + 1);
	Base = Base.substr(0, Base.find_last_of('.'));
	const std::string Fid = FileId(Base);

	std::ostringstream H;
	H << "// Generated by the header tool from " << Base << ".h. Do not edit.\n#pragma once\n";
	H << "#include \"UObject/ObjectMacros.h\"\n\n";
	H << "#ifdef CURRENT_FILE_ID\n#undef CURRENT_FILE_ID\n#endif\n#define CURRENT_FILE_ID " << Fid << "\n\n";
	for (const EnumDecl& E : P.Enums)
	{
		if (E.bScoped)
		{
			H << "enum class " << E.CppType << (E.Underlying.empty() ? "" : " : " + E.Underlying) << ";\n";
			H << "template <typename T> UEnum* StaticEnum();\ntemplate <> UEnum* StaticEnum<" << E.CppType << ">();\n";
		}
	}
	for (const TypeDecl& D : P.Types)
	{
		if (D.BodyLine < 0)
		{
			if (D.Kind == TypeDecl::Class) Fail(0, "class " + D.Name + " has no GENERATED_BODY()");
			// An engine value type registered from a mirror: declare its getter before any use.
			H << "template <> UScriptStruct* TBaseStructure<" << D.Name << ">::Get();\n";
			continue;
		}
		H << "#define " << Fid << "_" << D.BodyLine << "_GENERATED_BODY \\\n";
		H << "public: \\\n";
		if (D.Kind == TypeDecl::Class)
		{
			H << "\tusing Super = " << D.Super << "; \\\n";
			H << "\tusing ThisClass = " << D.Name << "; \\\n";
			H << "\tstatic UClass* StaticClass(); \\\n";
		}
		else
		{
			if (!D.Super.empty()) H << "\tusing Super = " << D.Super << "; \\\n";
			H << "\tstatic UScriptStruct* StaticStruct(); \\\n";
		}
		H << "\tfriend struct Z_Construct_" << D.Name << "; \\\n";
		H << (D.Kind == TypeDecl::Class ? "private:\n\n" : "public:\n\n");
	}

	std::ostringstream S;
	S << "// Generated by the header tool from " << Base << ".h. Do not edit.\n";
	S << "#include \"" << GInput << "\"\n#include \"UObject/ReflectionBuilder.h\"\n#include <cstddef>\n\n";
	if (P.Types.empty() && P.Enums.empty() && P.Delegates.empty()) S << "// Nothing reflected here.\n";
	const std::string Pkg = Quote(Package);

	for (const EnumDecl& E : P.Enums)
	{
		S << "template <> UEnum* StaticEnum<" << E.CppType << ">()\n{\n\tstatic UEnum* E = ::TvReflect::MakeEnum("
		  << Quote(E.Name) << ", " << Pkg << ", " << E.Form << ", {";
		for (size_t i = 0; i < E.Names.size(); ++i) S << (i ? ", " : "") << Quote(E.Names[i]);
		S << "}, {";
		for (size_t i = 0; i < E.Values.size(); ++i) S << (i ? ", " : "") << E.Values[i] << "ll";
		S << "});\n\treturn E;\n}\n";
		S << "static UObject* Z_RegisterEnum_" << E.Name << "() { return StaticEnum<" << E.CppType << ">(); }\n";
		S << "static const bool Z_EnumQueued_" << E.Name << " = ::TvReflect::QueueRegistration(&Z_RegisterEnum_" << E.Name
		  << ");\n\n";
	}

	for (const DelegateDecl& D : P.Delegates)
	{
		S << "UFunction* " << D.Name << "::GetSignature()\n{\n\tstatic UFunction* F = ::TvReflect::MakeDelegateSignature<void(";
		for (size_t i = 0; i < D.Params.size(); ++i) S << (i ? ", " : "") << D.Params[i].Type;
		S << ")>(" << Pkg << ", " << Quote(StripPrefix(D.Name, 'F') + "__DelegateSignature") << ", {";
		for (size_t i = 0; i < D.Params.size(); ++i) S << (i ? ", " : "") << Quote(D.Params[i].Name);
		S << "});\n\treturn F;\n}\n";
		S << "static UObject* Z_RegisterDelegate_" << D.Name << "() { return " << D.Name << "::GetSignature(); }\n";
		S << "static const bool Z_DelegateQueued_" << D.Name << " = ::TvReflect::QueueRegistration(&Z_RegisterDelegate_"
		  << D.Name << ");\n\n";
	}

	for (const TypeDecl& D : P.Types)
	{
		const std::string Z = "Z_Construct_" + D.Name;
		S << "struct " << Z << "\n{\n\tstatic void Build(UStruct* Owner)\n\t{\n\t\t(void)Owner;\n";
		if (D.Kind == TypeDecl::Class) S << "\t\tUClass* Class = static_cast<UClass*>(Owner);\n\t\t(void)Class;\n";
		for (const PropertyDecl& Prop : D.Properties)
			S << "\t\t::TvReflect::AddMemberProperty<decltype(" << D.Name << "::" << Prop.Name << ")>(Owner, "
			  << Quote(Prop.Name) << ", static_cast<int32>(offsetof(" << D.Name << ", " << Prop.Name << ")), " << Prop.Flags
			  << ");\n";
		for (const FunctionDecl& F : D.Functions)
		{
			if (D.Kind != TypeDecl::Class) Fail(F.Line, "UFUNCTION in a structure");
			const std::string Target = F.bNativeEvent ? F.Name + "_Implementation" : F.Name;
			S << "\t\t::TvReflect::AddNativeFunction<&" << D.Name << "::" << Target << ">(Class, " << Quote(F.Name) << ", "
			  << F.Flags << ", {";
			for (size_t i = 0; i < F.Params.size(); ++i) S << (i ? ", " : "") << Quote(F.Params[i].Name);
			S << "}, {";
			for (size_t i = 0; i < F.Params.size(); ++i)
				S << (i ? ", " : "") << (F.Params[i].bRef ? "CPF_ReferenceParm" : "CPF_None");
			S << "});\n";
		}
		S << "\t}\n";
		if (D.Kind == TypeDecl::Class)
			S << "\tstatic UObject* Register() { return " << D.Name << "::StaticClass(); }\n};\n";
		else if (D.BodyLine >= 0)
			S << "\tstatic UObject* Register() { return " << D.Name << "::StaticStruct(); }\n};\n";
		else
			S << "\tstatic UObject* Register() { return TBaseStructure<" << D.Name << ">::Get(); }\n};\n";

		if (D.Kind == TypeDecl::Class)
		{
			std::set<std::string> Fl;
			std::string Config = "nullptr";
			std::string Within = "nullptr";
			for (const Specifier& Sp : D.Specs)
			{
				if (Sp.Key == "Config")
				{
					Fl.insert("CLASS_Config");
					Config = Quote(Sp.Value);
				}
				else if (Sp.Key == "DefaultToInstanced") Fl.insert("CLASS_DefaultToInstanced");
				else if (Sp.Key == "EditInlineNew") Fl.insert("CLASS_EditInlineNew");
				else if (Sp.Key == "NotPlaceable") Fl.insert("CLASS_NotPlaceable");
				else if (Sp.Key == "Transient") Fl.insert("CLASS_Transient");
				else if (Sp.Key == "Abstract") Fl.insert("CLASS_Abstract");
				else if (Sp.Key == "Const") Fl.insert("CLASS_Const");
				else if (Sp.Key == "Within") Within = Sp.Value + "::StaticClass()";
			}
			std::string Flags;
			for (const std::string& F : Fl) Flags += (Flags.empty() ? "" : " | ") + F;
			if (Flags.empty()) Flags = "CLASS_None";
			S << "UClass* " << D.Name << "::StaticClass()\n{\n\tstatic UClass* C = ::TvReflect::MakeClassShell("
			  << Quote(RegisteredClassName(D.Name)) << ", " << Pkg << ", " << D.Super << "::StaticClass(), EClassFlags("
			  << Flags << "), " << Config << ", " << Within << ", static_cast<int32>(sizeof(" << D.Name
			  << ")), static_cast<int32>(alignof(" << D.Name << ")), &::TvReflect::ConstructObjectOf<" << D.Name << ">, &"
			  << Z << "::Build, &" << D.Name << "::AddReferencedObjects);\n\treturn C;\n}\n";
			// Events are fired from native code through their wrappers.
			for (const FunctionDecl& F : D.Functions)
			{
				if (!F.bEvent) continue;
				S << "static const FName Z_EventName_" << D.Name << "_" << F.Name << "(" << Quote(F.Name) << ");\n";
				S << F.ReturnType << " " << D.Name << "::" << F.Name << "(";
				for (size_t i = 0; i < F.Params.size(); ++i) S << (i ? ", " : "") << F.Params[i].Type << " " << F.Params[i].Name;
				S << ")" << (F.bConst ? " const" : "") << "\n{\n\t"
				  << (F.ReturnType == "void" ? "" : "return ") << "::TvReflect::FireEvent<&" << D.Name << "::" << F.Name
				  << ">(this, Z_EventName_" << D.Name << "_" << F.Name;
				for (const ParamDecl& Pd : F.Params) S << ", " << Pd.Name;
				S << ");\n}\n";
			}
		}
		else
		{
			const std::string Getter = D.BodyLine >= 0 ? "UScriptStruct* " + D.Name + "::StaticStruct()"
			                                           : "template <> UScriptStruct* TBaseStructure<" + D.Name + ">::Get()";
			S << Getter << "\n{\n\tstatic UScriptStruct* S = ::TvReflect::MakeStructShell("
			  << Quote(StripPrefix(D.Name, 'F')) << ", " << Pkg << ", ::TvReflect::MakeTypeOps<" << D.Name << ">(), &" << Z
			  << "::Build);\n\treturn S;\n}\n";
		}
		S << "static const bool Z_Queued_" << D.Name << " = ::TvReflect::QueueRegistration(&" << Z << "::Register);\n\n";
	}

	auto WriteIfChanged = [](const std::string& Path, const std::string& Text)
	{
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Text;
		return static_cast<bool>(Out);
	};
	if (!WriteIfChanged(Header, H.str()) || !WriteIfChanged(Source, S.str()))
	{
		std::cerr << "cannot write generated files\n";
		return 1;
	}
	return 0;
}
