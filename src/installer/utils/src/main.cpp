// setuptool: one installation step per run, for the installation package.

#include "InstallerCommands.h"

#include <vuz/logging/Logging.h>

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vuz::logging::initLogging(L"SetupTool.log", "app", spdlog::level::trace);
    setup::InstallerCommands commands;
    return setup::runCommandLine(QCoreApplication::arguments(), commands, std::cerr);
}
