// Search patterns typed by the user and the highlighting of their matches.
.pragma library
.import "Utils.js" as Utils

// The typed text as a pattern that finds it literally, in any case,
// everywhere: "(", "C++" and "." search as typed. Empty text gives the
// empty pattern, which highlights nothing.
function searchPattern(searchText) {
    const text = searchText === undefined || searchText === null ? "" : String(searchText)
    return new RegExp(text.replace(/[.*+?^${}()|[\]\\\/]/g, "\\$&"), "gi")
}

// Whether the pattern highlights anything: set, and not the empty pattern.
function isActivePattern(pattern) {
    return !!pattern && pattern.source !== undefined && pattern.source !== "(?:)"
}

// The text as styled text with the pattern's matches in the colour: every
// match of a global pattern, the first one otherwise. The raw text is split
// by the pattern and each run escaped on its own, so that a match never cuts
// an entity and the text's own "&", "<" and ">" show as themselves.
function highlightedText(text, pattern, color) {
    const raw = text === undefined || text === null ? "" : String(text)
    const finder = new RegExp(pattern.source, pattern.flags.indexOf("g") >= 0 ? pattern.flags : pattern.flags + "g")
    const open = "<font color=\"" + color + "\">"
    let result = ""
    let last = 0
    let match
    while ((match = finder.exec(raw)) !== null) {
        if (match[0].length === 0) {
            finder.lastIndex++
            continue
        }
        result += Utils.escapeHtml(raw.slice(last, match.index)) + open + Utils.escapeHtml(match[0]) + "</font>"
        last = match.index + match[0].length
        if (!pattern.global)
            break
    }
    return result + Utils.escapeHtml(raw.slice(last))
}
