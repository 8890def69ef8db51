// Stands in for another application of the suite: writes its arguments, one
// a line, to the file that VZ_ARGV_RECORD names.
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const char* target = std::getenv("VZ_ARGV_RECORD");
    if (!target)
        return 1;
    const std::string temporary = std::string(target) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    // Renamed into place so that a reader never sees half a record.
    return std::rename(temporary.c_str(), target) == 0 ? 0 : 1;
}
