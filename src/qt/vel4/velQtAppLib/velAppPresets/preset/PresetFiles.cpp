// The file-level operations of the preset convertor: the preset file written
// by export and read by both imports, and the legacy multi-preset file.
#include "preset/PresetConvertor.h"

#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"

#include <vuz/FileUtils.h>
#include <vuz/Log.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <filesystem>
#include <sstream>

namespace ui::preset {

namespace {

constexpr int kColorFilterApplication = 2;

// A preset name as one component of a file name. Names of imported presets
// come from outside files, so nothing in them may name another folder.
std::string presetFileName(const std::string& name)
{
    std::string component = name;
    for (char& c : component) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            c = '_';
    }
    return component + ".json";
}

// The written file must lie directly in the folder, also through links.
bool staysInFolder(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    std::error_code error;
    const auto resolvedFolder = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const auto resolvedFile = std::filesystem::weakly_canonical(file, error);
    return !error && resolvedFile.parent_path() == resolvedFolder;
}

// The file's text as a text-mode stream reads it: CR LF becomes LF.
std::optional<std::string> readText(const std::wstring& path)
{
    const std::optional<std::string> text = vuz::file::readFile(path);
    if (!text) {
        VUZ_WARN("Error reading preset file: {}", vuz::toUtf8(path));
        return std::nullopt;
    }
    std::string lines;
    lines.reserve(text->size());
    for (std::size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n')
            continue;
        lines += (*text)[i];
    }
    return lines;
}

} // namespace

bool PresetConvertor::exportPreset(const Orv::Dictionary& corrections, const std::string& name,
                                   const std::wstring& folder)
{
    if (corrections.Empty() || name.empty()) {
        VUZ_ERROR("Incorrect corrections or preset name, failed to export provided preset!");
        return false;
    }
    Orv::Dictionary info;
    info.SetValueForKey("name", Orv::Value(name));
    Orv::Dictionary preset;
    preset.SetValueForKey("Info", Orv::Value(info));
    preset.SetValueForKey("Corrections", Orv::Value(corrections));
    // Paths are built from UTF-8: wide paths convert through the C library's
    // locale, which need not know the characters.
    const std::string fileName = presetFileName(name);
    const std::filesystem::path folderPath(vuz::toUtf8(folder));
    if (!staysInFolder(folderPath, folderPath / fileName)) {
        VUZ_ERROR("Preset file {} would lie outside {}", fileName, folderPath.string());
        VUZ_WARN("Preset was not exported!");
        return false;
    }
    std::string text;
    try {
        text = vel::dictionaryToJsonString(preset);
    } catch (const std::exception& e) {
        VUZ_ERROR("Preset {} cannot be written as JSON: {}", name, e.what());
        VUZ_WARN("Preset was not exported!");
        return false;
    }
    if (!vuz::file::writeFile(vuz::fromUtf8(fileName), folder, text.c_str())) {
        VUZ_WARN("Preset was not exported!");
        return false;
    }
    return true;
}

std::string PresetConvertor::readFile(const std::wstring& path)
{
    return readText(path).value_or(std::string());
}

std::list<std::string> PresetConvertor::readSplittedFile(const std::wstring& path)
{
    const std::optional<std::string> text = readText(path);
    if (!text)
        return {};
    std::istringstream in(*text);
    std::list<std::string> pieces;
    std::string piece;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("__SLOTNAME") != std::string::npos && !piece.empty()) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
        piece += line;
        piece += '\n';
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

void PresetConvertor::extractModernPreset(const std::string& text, Orv::Dictionary& corrections,
                                          std::string& name) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (document.isNull()) {
        VUZ_WARN("Preset file is no JSON document: {} at offset {}", error.errorString().toStdString(), error.offset);
        return;
    }
    const Orv::Dictionary preset =
        vel::ValueFromJson(document.toJson(QJsonDocument::Indented).toStdString()).AsDictionary();
    const Orv::Dictionary found = preset.GetValueForKey("Corrections").AsDictionary();
    name = preset.GetValueForKey("Info").AsDictionary().GetValueForKey("name").AsString();
    if (found.GetValueForKey(m_activationKey).IsValid()) {
        corrections = found;
        vel::plugin::logic::convertCorrectionsToVel7(corrections, m_applicationType == kColorFilterApplication);
    } else {
        VUZ_WARN("Preset \"{}\" has no corrections of this application ({})", name, m_activationKey);
    }
    VUZ_DEBUG("extractModernPreset {} corrections {}", name, corrections.StringRepr());
}

} // namespace ui::preset
