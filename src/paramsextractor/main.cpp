// paramsextractor: the plug-in parameters stored in an image, into a file.

#include "paramsextractor/ParamsExtractor.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv)
{
    // A reader of standard output that goes away makes the write fail with
    // its reason and the program end with its code, not die of the signal.
    std::signal(SIGPIPE, SIG_IGN);
    paramsextractor::installProgramLog();
    paramsextractor::installFrameworkLog();
    return paramsextractor::runCommandLine(argc, argv, std::cerr);
}
