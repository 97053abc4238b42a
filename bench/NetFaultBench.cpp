// Worst frame while each network fault happens (tests/support/NetFaults.h): the shipped game
// played from launch through two solved levels against the faulty servers, every frame stepped
// and drawn at 540 x 960 and paced to 60 a second, as a device's would be. Prints one line per
// fault: the longest frame of the whole walk, the longest begun or ended with a request in flight,
// the frames run, and how many of them ended with a request in flight.
//   netfault_bench [NAME-SUBSTRING]
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "shell/ReferenceSize.h"
#include "tests/support/NetFaults.h"

int main(int argc, char** argv) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    const std::string only = argc > 1 ? argv[1] : "";
    std::printf("%-34s %12s %12s %8s %10s\n", "fault", "worst (ms)", "in flight", "frames",
                "in flight");
    int failed = 0;
    for (const netfaults::NetFault& fault : netfaults::Faults()) {
        if (!only.empty() && fault.name.find(only) == std::string::npos) continue;
        netfaults::FaultSession session(fault);
        session.game().Resize(Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight);
        session.render = true;
        const bool played = session.Play();
        session.Settle();
        std::printf("%-34s %12.2f %12.2f %8d %10d%s\n", fault.name.c_str(), session.worstFrameMs,
                    session.worstFrameInFlightMs, session.frames, session.framesWhilePending,
                    played ? "" : "  (the walk did not finish)");
        std::fflush(stdout);
        failed += played ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
