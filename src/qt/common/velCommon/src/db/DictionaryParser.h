#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace common::db {

// Parses the JSON texts of a read on a few threads while the worker goes on
// reading rows: parsing costs several times what reading does. A short read
// is parsed on the calling thread alone. Not for use from several threads.
class DictionaryParser {
public:
    DictionaryParser() = default;
    ~DictionaryParser(); // waits for the threads
    DictionaryParser(const DictionaryParser&) = delete;
    DictionaryParser& operator=(const DictionaryParser&) = delete;

    // Queues the text of the next row.
    void add(std::string_view text); // UTF-8, copied
    // The parsed values in the order added. When a text is not valid JSON it
    // throws what parsing the first such text threw.
    std::vector<nlohmann::json> finish();

private:
    struct Chunk {
        // The texts back to back in one buffer: one allocation per chunk
        // instead of one per row on the reading thread.
        std::string buffer;
        std::vector<std::size_t> ends;
        std::vector<nlohmann::json> values;
        std::exception_ptr error;
    };

    void startChunk();
    void work();
    void stop();
    static void parse(Chunk& chunk);

    std::deque<Chunk> m_chunks; // a deque keeps the addresses that threads use
    std::size_t m_nextToParse = 0;
    bool m_closed = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::thread> m_threads;
};

} // namespace common::db
