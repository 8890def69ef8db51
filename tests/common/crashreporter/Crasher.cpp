// Starts a crash reporter as an application does and then crashes.
//   crashreporter_crasher <segv|bus|ill|fpe|abort|trap|terminate|simulate|fatal|thread|threads|overflow|
//                          thread-overflow|pool-overflow|exit>
//       [--name N] [--flags F] [--attach FILE]... [--host-path P] [--host-name N]
//       [--attribute KEY=VALUE]... [--user ID] [--message TEXT] [--messages COUNT] [--register-self]
#include "crashreporter/CrashReporter.h"
#include "vuz/ProgramLocation.h"
#include "vuz/Utf8.h"

#include <QLoggingCategory>
#include <QThreadPool>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <thread>
#include <vector>

// The tests compare the category of breadcrumbs with this text.
Q_LOGGING_CATEGORY(crashTest, "crash.test")

namespace {

[[noreturn]] void crash(const std::string& mode);

// Deep enough to run out of stack; the volatile buffer keeps the frames.
int recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // The addition after the call prevents a tail call, which could run as a loop without using
    // stack. At more than 1 KiB a frame, an 8 MiB stack lasts for fewer than 8192 calls, so depth
    // never comes near overflowing.
    return depth >= 0 ? recurse(depth + 1) + frame[0] : 0;
}

// Does not return: an unknown mode, or one whose fault fails to come, reaches the exit with code 3
// at the end, which a test sees as a missing signal.
[[noreturn]] void crash(const std::string& mode)
{
    if (mode == "segv") {
        // Read at run time, so that the compiler sees no fixed bad address.
        static volatile std::uintptr_t address = 0x10;
        *reinterpret_cast<volatile int*>(address) = 1;
    } else if (mode == "bus") {
        // Reading past the end of a mapped file.
        char name[] = "/tmp/crasherXXXXXX";
        const int fd = mkstemp(name);
        unlink(name);
        // The new file is empty, so the mapping succeeds but the page lies wholly past the file's
        // end, and the first read raises SIGBUS. The unlinked file stays usable through fd.
        auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
        std::printf("%d\n", page[0]);
    } else if (mode == "ill") {
        // On x86 this is an undefined instruction, which arrives as SIGILL.
        __builtin_trap();
    } else if (mode == "fpe") {
        // Done in assembly because division by zero is undefined in C++ and could be optimised
        // away. It divides 1 by 0, and the processor's fault arrives as SIGFPE.
        asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx");
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "trap") {
        asm volatile("int3");
    } else if (mode == "terminate") {
        // Nothing here catches it, so std::terminate runs and ends the process by SIGABRT.
        throw std::runtime_error("Forced crash report generation");
    } else if (mode == "simulate") {
        crashreporter::simulateCrash("Forced crash report generation");
    } else if (mode == "fatal") {
        qFatal("Forced crash report generation");
    } else if (mode == "thread") {
        std::thread([] { crash("segv"); }).join();
    } else if (mode == "threads") {
        // Two threads that fault at about the same time.
        std::atomic<bool> go{false};
        // Both threads spin until go is set, so neither faults before the other exists.
        auto fault = [&go] {
            while (!go.load()) {
            }
            crash("segv");
        };
        std::thread first(fault);
        std::thread second(fault);
        go.store(true);
        first.join();
        second.join();
    } else if (mode == "overflow") {
        std::printf("%d\n", recurse(0));
    } else if (mode == "thread-overflow") {
        std::thread([] { std::printf("%d\n", recurse(0)); }).join();
    } else if (mode == "pool-overflow") {
        // This thread belongs to Qt's pool and not to the crasher; waitForDone keeps the main
        // thread waiting until the fault ends the process.
        QThreadPool::globalInstance()->start([] { std::printf("%d\n", recurse(0)); });
        QThreadPool::globalInstance()->waitForDone();
    } else if (mode == "exit") {
        std::exit(0);
    }
    std::fprintf(stderr, "no crash for mode %s\n", mode.c_str());
    // Skips exit handlers and destructors. Code 3 differs from the 2 for missing arguments and the
    // 0 of "exit".
    std::_Exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    std::string name = "crashtest";
    int flags = 1;
    std::vector<std::wstring> attachments;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i)
        rest.emplace_back(argv[i]);

    // Moves i onto the value, so the loop continues behind it: in "--flags 3" the 3 is not taken
    // for an option. An option at the very end gets an empty string.
    auto value = [&](std::size_t& i) { return i + 1 < rest.size() ? rest[++i] : std::string(); };
    // The arguments are read twice: name, flags and attachments are needed to create the reporter,
    // and the other options act on it afterwards, in the order given.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--name")
            name = value(i);
        else if (rest[i] == "--flags")
            flags = std::stoi(value(i));
        else if (rest[i] == "--attach")
            attachments.push_back(vuz::fromUtf8(value(i)));
    }

    auto reporter = crashreporter::CrashReporter::create("7.0.4.1", name, vuz::getExecutableFolder(), flags, attachments);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--host-path") {
            reporter->setHostInfo(vuz::fromUtf8(value(i)));
        } else if (rest[i] == "--host-name") {
            reporter->setHostInfo(value(i));
        } else if (rest[i] == "--attribute") {
            const std::string pair = value(i);
            const auto eq = pair.find('=');
            // Splits at the first '=', so later ones belong to the value. Without one, npos + 1
            // wraps to 0 and the whole text becomes both key and value.
            reporter->setAttribute(pair.substr(0, eq), pair.substr(eq + 1));
        } else if (rest[i] == "--user") {
            reporter->setUserId(value(i));
        } else if (rest[i] == "--message") {
            // Passed through "%s", so percent signs in the message are not read as formats.
            qCWarning(crashTest, "%s", value(i).c_str());
        } else if (rest[i] == "--messages") {
            const int count = std::stoi(value(i));
            for (int n = 0; n < count; ++n)
                qCInfo(crashTest, "message %d", n);
        } else if (rest[i] == "--register-self") {
            // Registers the crasher's own program, which lets a module filter accept its fault.
            reporter->registerModule(vuz::getProgramLocation());
        }
    }
    crash(mode);
}
