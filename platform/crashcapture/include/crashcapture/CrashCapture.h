#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Crash capture inside the process.
//
// Handlers for the fatal signals run on an alternate stack and use only
// async-signal-safe calls: they write a report folder into the database's
// "new" folder, move it to "pending" when it is complete, and then let the
// signal end the process as it would have without them. Everything the
// handler needs (paths, tags, breadcrumbs, modules) is prepared beforehand
// and published so that the handler reads it without locks.
//
// A report folder holds "report.json" (signal, tags, user, breadcrumbs,
// frames, the file names of the attachments), "backtrace.txt" (the frames
// with symbols) and "attachments/<n>", the tail of attachment n as it was at
// the crash (absent when it could not be read).
namespace crashcapture {

enum class Level { Debug, Info, Warning, Error, Fatal };

// Diagnostic lines of the capture layer; never called from a signal handler.
using Logger = std::function<void(Level, std::string_view)>;
void setLogger(Logger logger);

struct Options {
    std::filesystem::path database;                 // the report database folder
    std::vector<std::filesystem::path> attachments; // copied into each report, in order
    std::string release;                            // "" for none
    bool breadcrumbs = false;                       // record Qt messages
    bool moduleFilter = false;                      // report only crashes in registered modules
};

// Prepares the database and installs the handlers on the calling thread's
// alternate stack. Calling it again replaces the options. False when the
// database cannot be created; the handlers are then not installed.
bool install(const Options& options);
bool isInstalled();

// Installs the handlers again, in case someone replaced them since.
void reassertHandlers();

// Tags and the user of every later report.
void setTag(std::string_view key, std::string_view value);
void setUser(std::string_view id);

// A module path (as the loader maps it) for the module filter.
void registerModule(std::string_view path);

// Records a Qt-style message as a breadcrumb ("debug", "info", "warning",
// "error", "fatal"); the Qt message handler calls it.
void addBreadcrumb(std::string_view level, std::string_view category, std::string_view message,
                   std::string_view file, int line);

// Ends the process through the handler; the report carries the reason.
[[noreturn]] void crashWithReason(std::string_view reason);

// The most breadcrumbs a report keeps (the latest ones).
inline constexpr std::size_t kMaxBreadcrumbs = 100;
// The most bytes of one attachment copied at a crash (its end).
inline constexpr std::uint64_t kMaxAttachmentBytes = 4u * 1024u * 1024u;

} // namespace crashcapture
