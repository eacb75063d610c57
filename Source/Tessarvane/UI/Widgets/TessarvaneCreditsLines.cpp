// The credits, in display order. The people and the team are this build's own, with
// names short enough for the 230 units a row leaves them; the two licence notices are
// short forms that must be replaced by the wording the engine's and the sound kit's
// licences require before a release.
#include "UI/Widgets/STessarvaneCreditsPanel.h"

namespace
{
// One row holds one person, so a role shared by several people starts here and goes on with More.
// The kind tells a reader of the list that both text slots are in use.
FCreditsLine Role(const TCHAR* RoleName, const TCHAR* Person) { return {ECreditsLineKind::RoleRow, RoleName, Person}; }
// A further name under the role above.
FCreditsLine More(const TCHAR* Person) { return {ECreditsLineKind::RoleRow, TEXT(""), Person}; }
// The text goes into the slot that a role row uses for its role name, and the person slot is null.
// A reader of the list must therefore look at the kind before it touches the second text.
FCreditsLine Centered(const TCHAR* Text) { return {ECreditsLineKind::CenteredLine, Text, nullptr}; }
// A gap is an entry of its own, with null in both text slots. This one separates roles within a
// section.
FCreditsLine Small() { return {ECreditsLineKind::SmallGap, nullptr, nullptr}; }
// Ends a section. It differs from the small gap by its kind alone; the height is not stored here.
FCreditsLine Large() { return {ECreditsLineKind::LargeGap, nullptr, nullptr}; }
}

// The array is built on the first call, and each later call returns the same one, so the reference
// stays valid until static objects are destroyed at exit.
const TArray<FCreditsLine>& GetCreditsLines()
{
	static const TArray<FCreditsLine> Lines = {
		Role(TEXT("Tessarvane CREATED BY"), TEXT("Driftglass")), Small(),

		Centered(TEXT("Made with the Unreal\u00AE Engine.")),
		Centered(TEXT("Unreal\u00AE is a trademark of Epic Games, Inc.")),
		Centered(TEXT("Sound by Audiokinetic Wwise\u00AE.")),
		Centered(TEXT("Wwise\u00AE is a trademark of Audiokinetic Inc.")), Large(),

		Centered(TEXT("STAFF")), Small(),

		Role(TEXT("TECHNICAL ADVOCATE"), TEXT("Oskar Lind")), Small(),
		Role(TEXT("QUALITY ADVOCATE"), TEXT("Mirela Tanasko")), Small(),
		Role(TEXT("DESIGN ADVOCATE"), TEXT("Joaquin Varela")), Small(),
		Role(TEXT("CINEMATIC ADVOCATE"), TEXT("Henrike Oster")), Small(),
		Role(TEXT("ART ADVOCATE"), TEXT("Ayumi Koridate")), Small(),
		Role(TEXT("AUDIO ADVOCATE"), TEXT("Fionn Callaway")), Large(),

		Role(TEXT("GAMEPLAY ENGINEERING"), TEXT("Dario Menhaut")), More(TEXT("Signe Rasmork")),
		More(TEXT("Tobiah Fennick")), More(TEXT("Lucia Barrow")), More(TEXT("Pim van Erkel")),
		More(TEXT("Nadia Okonjar")), More(TEXT("Rui Castanho")), Small(),
		Role(TEXT("AI ENGINEERING"), TEXT("Helga Brannvik")), More(TEXT("Ezra Quill")),
		More(TEXT("Mina Sorren")), Small(),
		Role(TEXT("CAMERA ENGINEERING"), TEXT("Teodor Vinne")), Small(), Small(),
		Role(TEXT("LIGHTING ENGINEERING"), TEXT("Ilka Marrowby")), Small(),
		Role(TEXT("CINEMATIC ENGINEERING"), TEXT("Sander Holm")), More(TEXT("Yara Dela")),
		More(TEXT("Kip Annerstad")), Small(),
		Role(TEXT("ANIMATION ENGINEERING"), TEXT("Ottilie Prasek")), More(TEXT("Bram Keswick")), Small(),
		Role(TEXT("AUDIO ENGINEERING"), TEXT("Lennart Fjallbo")), Small(),
		Role(TEXT("MENU UI ENGINEERING"), TEXT("Cosima Thorn")), Small(),
		Role(TEXT("HUD UI ENGINEERING"), TEXT("Wendel Aukstin")), Small(),
		Role(TEXT("VFX ENGINEERING"), TEXT("Marisol Ebb")), More(TEXT("Jonah Tveitane")),
		More(TEXT("Priya Calloran")), Small(),
		Role(TEXT("TOOL ENGINEERING"), TEXT("Anselm Rudd")), Large(),

		Role(TEXT("NARRATIVE DESIGN"), TEXT("Elodie March")), Small(),
		Role(TEXT("MACRO LEVEL DESIGN"), TEXT("Tarik Vellmoor")), Small(),
		Role(TEXT("MICRO LEVEL DESIGN"), TEXT("Greta Ollen")), Large(),

		Role(TEXT("ENVIRONMENTAL ART"), TEXT("Nils Hardacre")), Small(),
		Role(TEXT("LANDSCAPE ART"), TEXT("Saoirse Kilbane")), Small(),
		Role(TEXT("UI ART"), TEXT("Matthis Kro")), Small(),
		Role(TEXT("PROPS MODELING"), TEXT("Linnea Strand")), More(TEXT("Adebayo Fern")),
		More(TEXT("Wren Talbridge")), Small(),
		Role(TEXT("CHARACTER MODELING"), TEXT("Kasimir Old")), More(TEXT("Thea Morrow")),
		More(TEXT("Iver Blackmoss")), Small(),
		Role(TEXT("LANDSCAPE MODELING"), TEXT("Rosa Quarrie")), Small(),
		Role(TEXT("CINEMATIC ANIMATION"), TEXT("Emeric Dunn")), More(TEXT("Hanne Seltvik")), Small(),
		Role(TEXT("GAMEPLAY ANIMATION"), TEXT("Caspian Yell")), More(TEXT("Maren Hollick")),
		More(TEXT("Dorian Ash")), Large(),

		Role(TEXT("COMPOSER"), TEXT("Aurelie Stenn")), Small(),
		Role(TEXT("SOUND DESIGN"), TEXT("Magnus Ferrow")), Small(),
		Role(TEXT("VOICE TALENT"), TEXT("Ingrid Solvet")), Large(),

		Role(TEXT("PRODUCER"), TEXT("Beatrix Lang")), Large(),

		Centered(TEXT("Made at the Kestrel Bay Games School")),
		Centered(TEXT("Programme Director")),
		Centered(TEXT("Professor Halvard Wyndcote")),
		Centered(TEXT("\u00A9 Driftglass. All rights reserved.")),
	};
	return Lines;
}
