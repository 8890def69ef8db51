#pragma once

// How an application that a host run started ended, when it sent no result.
// Its own ends after its person left it (Cancel, its window closed, a popup
// they closed) exit with 0 or -1, which the system reports as 255; any other
// code is a failure of the run: 1 for an apply that could not hand its
// result over, a crash's signal, and the like.
namespace vel::photoshop {

inline bool endedByItsPerson(int exitCode)
{
    return exitCode == 0 || exitCode == 255;
}

} // namespace vel::photoshop
