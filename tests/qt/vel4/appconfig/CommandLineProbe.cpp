// Parses its own command line as an application does: exit code 0 when the
// arguments pass, 1 when the full processing refuses them.
#include <common/CommandLineParser.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    ui::CommandLineParser parser(argc, argv);
    QCoreApplication app(argc, argv);
    parser.process(app);
    return 0;
}
