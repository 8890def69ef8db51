-- Schema of the filter database "data.db". Every id is the row id; AUTOINCREMENT
-- keeps ids of deleted rows from coming back. Link rows go with their owner.
CREATE TABLE Categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    applicationId INTEGER NOT NULL,
    isFavorite INTEGER NOT NULL DEFAULT 0,
    isHidden INTEGER NOT NULL DEFAULT 0,
    isPersonal INTEGER NOT NULL DEFAULT 0,
    source INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX CategoriesByApplication ON Categories (applicationId);

CREATE TABLE Presets (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    applicationId INTEGER NOT NULL,
    dictionary TEXT NOT NULL,
    source INTEGER NOT NULL DEFAULT 0,
    isFavorite INTEGER NOT NULL DEFAULT 0,
    lastUseTime INTEGER
);
CREATE INDEX PresetsByApplication ON Presets (applicationId);

CREATE TABLE CategoriesPresets (
    categoryId INTEGER NOT NULL REFERENCES Categories (id) ON DELETE CASCADE,
    presetId INTEGER NOT NULL REFERENCES Presets (id) ON DELETE CASCADE
);
CREATE INDEX CategoriesPresetsByPreset ON CategoriesPresets (presetId, categoryId);
CREATE INDEX CategoriesPresetsByCategory ON CategoriesPresets (categoryId);

CREATE TABLE DynamicFilters (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    engineKey TEXT NOT NULL,
    scheme TEXT NOT NULL DEFAULT '{}',
    isFavorite INTEGER NOT NULL DEFAULT 0,
    lastUseTime INTEGER,
    applicationId INTEGER NOT NULL,
    UNIQUE (engineKey, applicationId)
);
CREATE INDEX DynamicFiltersByApplication ON DynamicFilters (applicationId);

CREATE TABLE CategoriesDynamicFilters (
    categoryId INTEGER NOT NULL REFERENCES Categories (id) ON DELETE CASCADE,
    dynamicFilterId INTEGER NOT NULL REFERENCES DynamicFilters (id) ON DELETE CASCADE
);
CREATE INDEX CategoriesDynamicFiltersByFilter ON CategoriesDynamicFilters (dynamicFilterId);
CREATE INDEX CategoriesDynamicFiltersByCategory ON CategoriesDynamicFilters (categoryId);

CREATE TABLE FilterParameters (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dynamicFilterId INTEGER NOT NULL REFERENCES DynamicFilters (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    dictionary TEXT NOT NULL,
    isFavorite INTEGER NOT NULL DEFAULT 0,
    isDefault INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX FilterParametersByFilter ON FilterParameters (dynamicFilterId);

CREATE TABLE Profiles (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    path TEXT,
    isFavorite INTEGER NOT NULL DEFAULT 0,
    additionTime TEXT,
    lastUseTime TEXT
);

CREATE TABLE CategoriesProfiles (
    categoryId INTEGER NOT NULL REFERENCES Categories (id) ON DELETE CASCADE,
    profileId INTEGER NOT NULL REFERENCES Profiles (id) ON DELETE CASCADE
);
CREATE INDEX CategoriesProfilesByProfile ON CategoriesProfiles (profileId);
CREATE INDEX CategoriesProfilesByCategory ON CategoriesProfiles (categoryId);

CREATE TABLE LastEdits (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    creationDate TEXT,
    dictionary TEXT NOT NULL,
    applicationId INTEGER NOT NULL
);
CREATE INDEX LastEditsByApplication ON LastEdits (applicationId);

CREATE TABLE LaunchedApplications (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    applicationId INTEGER NOT NULL
);
CREATE INDEX LaunchedApplicationsByApplication ON LaunchedApplications (applicationId);
