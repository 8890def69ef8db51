-- Whole-correction presets that ship with the product (source 0). Their names
-- are translation keys of the context "ui::preset::PresetsController".
INSERT INTO Presets (name, applicationId, dictionary, source) VALUES
    ('High Contrast', 1, '{"Contrast":40}', 0),
    ('Soft Light', 1, '{"Contrast":-20,"Brightness":10}', 0),
    ('Natural', 4, '{"ToneCompression":30}', 0);

INSERT INTO CategoriesPresets (categoryId, presetId)
SELECT Categories.id, Presets.id FROM Presets, Categories
WHERE Categories.applicationId = Presets.applicationId AND Categories.name = 'Essentials';
