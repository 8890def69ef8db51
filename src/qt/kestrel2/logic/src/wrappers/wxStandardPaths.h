#pragma once

#include "wrappers/wxString.h"

namespace wrappers {

// Where the palette is installed and where it keeps its per-user files.
class wxStandardPathsBase {
public:
    // The machine store's key and value that name the installation root.
    static constexpr const char* kLocationsKey = "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Locations";
    static constexpr const char* kLocationValue = "0_Path";
    static constexpr const char* kBaseFolder = "Orv3/Vel Zuradezudi 7/Kestrel Tool";

    static wxStandardPathsBase& Get();

    // The installation root that the machine store names, with the palette's
    // folder below it, whether or not the stored root ends in "/". Without a
    // stored root the result is that relative folder alone.
    wxString GetApplicationBaseDir() const;
    // "<first generic data location>/Orv/Vel Zuradezudi 7/".
    static wxString GetProductConfigFolder();
    // The product folder + "Vel Zuradezudi 7 Palette/".
    static wxString GetApplicationConfigFolder();
    static wxString GetLastEditConfigPath();
    static wxString GetStoredMessageFilePath();
    static wxString GetStoredIconFilePath();
    wxString GetUserConfigDir() const;
    wxString GetUserLocalDataDir() const;
};

} // namespace wrappers
