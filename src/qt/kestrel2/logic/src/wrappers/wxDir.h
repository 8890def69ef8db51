#pragma once

#include "wrappers/wxString.h"

#include <QDir>

namespace wrappers {

class wxDir {
public:
    wxDir() = default;
    explicit wxDir(const wxString& path) : m_dir(path.toQString()) {}

    static bool Exists(const wxString& path);
    // Every file below the folder, recursively (no folders, no hidden
    // files), with native separators, in the order the file system lists
    // them; with a list, its content becomes that. The pattern is ignored.
    static int GetAllFiles(const wxString& folder, wxArrayString* files, const wxString& pattern = wxString());

private:
    QDir m_dir;
};

} // namespace wrappers
