#pragma once
// The dispatches of one ocean frame at full transforms, as (data source, destination) pairs of
// textures, for the copy floor that sets a price on the same count of dispatches.
//
// Textures: 0 is the shared ping-pong target; cascade c owns 1 + 9c onwards: the initial
// spectrum, the wave data, the four spectrum targets, displacement, derivatives and foam.
#include <string>
#include <vector>

namespace OceanFrameFloor
{
// Records, submits and waits for one floor frame of Cascades cascades on the render layer's
// device (made on first use). False, with the reason, when it cannot run.
bool RunFrame(int Cascades, std::string& OutError);
// The same copies as render commands of one graph pass each through the render thread, on
// render targets of the render layer, waited for: the floor with the render layer's own cost.
bool RunFrameThroughRenderGraph(int Cascades, std::string& OutError);

constexpr int TexturesPerCascade = 9;
constexpr int TransformStages = 16; // 2 · log2 256

struct FCopy
{
	int Source;
	int Destination;
};

inline int NumTextures(int Cascades) { return 1 + TexturesPerCascade * Cascades; }

inline std::vector<FCopy> FrameCopies(int Cascades)
{
	std::vector<FCopy> Copies;
	const int PingPong = 0;
	for (int c = 0; c < Cascades; ++c)
	{
		const int Base = 1 + TexturesPerCascade * c;
		const int Spectrum = Base, Targets = Base + 2, Displacement = Base + 6;
		Copies.push_back({Spectrum, Targets}); // the spectrum update
		for (int t = 0; t < 4; ++t)
		{
			const int Target = Targets + t;
			for (int s = 0; s < TransformStages; ++s)
				Copies.push_back(s % 2 == 0 ? FCopy{Target, PingPong} : FCopy{PingPong, Target});
			Copies.push_back({Target, Target}); // scale and permute, in place
		}
		Copies.push_back({Targets, Displacement}); // the packing
	}
	return Copies;
}
}
