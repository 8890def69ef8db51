#include "db/DictionaryParser.h"

#include <algorithm>

namespace common::db {

namespace {

// Rows per chunk: large enough that handing over costs little, small enough
// that the last chunk, parsed after the read ends, is short.
constexpr std::size_t kChunkRows = 64;
constexpr std::size_t kChunkBytes = kChunkRows * 1024; // typical corrections; the buffer grows for more

// Parsing costs several times what reading does: with too few threads a
// backlog is left when the last row has been read.
std::size_t maxThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 12);
}

} // namespace

DictionaryParser::~DictionaryParser()
{
    stop();
}

void DictionaryParser::add(std::string_view text)
{
    if (m_chunks.empty() || m_chunks.back().ends.size() == kChunkRows)
        startChunk();
    // Only the newest chunk is written here, and threads never touch it
    // before the next one starts or the parser is closed.
    Chunk& chunk = m_chunks.back();
    chunk.buffer.append(text);
    chunk.ends.push_back(chunk.buffer.size());
}

std::vector<nlohmann::json> DictionaryParser::finish()
{
    if (m_threads.empty()) {
        for (Chunk& chunk : m_chunks)
            parse(chunk);
    }
    stop(); // the threads parse what is left
    std::vector<nlohmann::json> values;
    values.reserve(m_chunks.size() * kChunkRows);
    for (Chunk& chunk : m_chunks) {
        if (chunk.error)
            std::rethrow_exception(chunk.error);
        std::move(chunk.values.begin(), chunk.values.end(), std::back_inserter(values));
    }
    return values;
}

void DictionaryParser::startChunk()
{
    const bool handOver = !m_chunks.empty(); // the full newest chunk becomes ready
    {
        std::lock_guard lock(m_mutex);
        Chunk& chunk = m_chunks.emplace_back();
        chunk.ends.reserve(kChunkRows);
        chunk.buffer.reserve(kChunkBytes);
    }
    if (!handOver)
        return;
    m_wake.notify_one();
    if (m_threads.size() < maxThreads())
        m_threads.emplace_back([this] { work(); });
}

void DictionaryParser::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        // The newest chunk is still being filled until the parser is closed.
        const std::size_t ready = m_closed ? m_chunks.size() : m_chunks.size() - 1;
        if (m_nextToParse < ready) {
            Chunk& chunk = m_chunks[m_nextToParse++];
            lock.unlock();
            parse(chunk);
            lock.lock();
        } else if (m_closed) {
            return;
        } else {
            m_wake.wait(lock);
        }
    }
}

void DictionaryParser::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void DictionaryParser::parse(Chunk& chunk)
{
    chunk.values.reserve(chunk.ends.size());
    try {
        const char* const buffer = chunk.buffer.data();
        std::size_t begin = 0;
        for (std::size_t end : chunk.ends) {
            chunk.values.push_back(nlohmann::json::parse(buffer + begin, buffer + end));
            begin = end;
        }
    } catch (...) {
        chunk.error = std::current_exception();
    }
}

} // namespace common::db
