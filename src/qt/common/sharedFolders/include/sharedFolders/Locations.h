#pragma once

#include <vuz/MadeFolders.h>

#include <QString>

// The folders that the suite's programs share with the system and other
// programs and may make when they first need them: the user's cache, the
// maker's folder in it with the correction engine's pictures of its presets,
// the toolkit's shader cache of this binary interface, the toolkit's folder
// of settings without an organisation and the user's pictures folder. Each is
// empty when the system names no such place.
namespace sharedFolders {

QString userCache();
QString makerCache();
QString engineCache();
QString shaderCache();
QString unnamedOrganisation();
QString userPictures();

// Watches one run of a program: the folders above that the toolkit, the
// engine and the settings make meanwhile, and the files the run puts into
// the shader cache, which every program of the toolkit shares.
vuz::made::RunWatch watchRun();

} // namespace sharedFolders
