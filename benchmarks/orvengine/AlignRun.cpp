// Where the merge places the frames of a bracketed series, as hdrlumo's
// merge page shows it:
//     orvengine_align FRAME...
// prints a line per frame, "INDEX X Y ROTATION SCALE CONFIDENCE WARNINGS":
// the frame's transform onto the reference ("InputShifts": reference
// position p shows the frame at c + SCALE R(ROTATION) (p - c) + (X, Y), c the
// middle, ROTATION in degrees), its alignment confidence and its warnings
// (comma-separated, "-" for none). benchmarks/orvengine/align-photographs.sh
// sets them against where the frames really lie.
#include <orvengine/MergeAgent.h>

#include <orv/Progress.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: orvengine_align FRAME FRAME...\n", stderr);
        return 2;
    }
    const std::vector<std::string> inputs(argv + 1, argv + argc);
    Orv::Progress progress;
    std::unique_ptr<Orv::IMergeAgent> agent(Orv::IMergeAgent::CreateMergeAgent(inputs, &progress));
    if (!agent) {
        std::fputs("orvengine_align: the files cannot be merged\n", stderr);
        return 1;
    }
    const Orv::Dictionary merge = agent->GetOutputParams(0, false).GetValueForKey("HDRLumoMergeParams").AsDictionary();
    const Orv::ValueArray shifts = merge.GetValueForKey("InputShifts").AsValueArray();
    const auto& warnings = agent->GetInputWarnings();
    for (int i = 0; i < agent->GetInputCount(); ++i) {
        const Orv::Dictionary s = shifts.GetValueAtIndex(std::size_t(i)).AsDictionary();
        std::string names;
        if (std::size_t(i) < warnings.size())
            for (const std::string& w : warnings[std::size_t(i)])
                names += (names.empty() ? "" : ",") + w;
        std::printf("%d %.4f %.4f %.5f %.6f %.4f %s\n", i, s.GetValueForKey("X").AsDouble(), s.GetValueForKey("Y").AsDouble(),
                    s.GetValueForKey("Rotation").AsDouble(), s.GetValueForKey("Scale").AsDouble(),
                    s.GetValueForKey("Confidence").AsDouble(), names.empty() ? "-" : names.c_str());
    }
    return 0;
}
