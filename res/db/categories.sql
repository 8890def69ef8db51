-- The categories that ship with the product (source 0). Application ids:
-- 0 tamberapp, 1 silverlumo, 2 colorlumo, 3 analoglumo, 4 hdrlumo,
-- 5 quellapp, 6 veradoreza, 7 sharpenout.

-- A first start makes the application's first category current, and that
-- should show something to pick. quellapp's panel lists noise profiles, of
-- which none ship: its first category is where the user's own go.
INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source)
SELECT personal.name, 5, 0, 1, 0
FROM (SELECT ' All Personal' AS name UNION ALL SELECT 'Custom' UNION ALL SELECT 'Imported') AS personal;

-- The "Vel" library: the subjects of each application's shipped presets and
-- filters, in the order they are listed. They come before the personal ones
-- of the applications that list presets or filters.
INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source) VALUES
    ('Essentials', 0, 0, 0, 0),
    ('Portrait', 0, 0, 0, 0),
    ('Landscape', 0, 0, 0, 0),
    ('Architecture', 0, 0, 0, 0),
    ('Color', 0, 0, 0, 0),
    ('Essentials', 1, 0, 0, 0),
    ('Portrait', 1, 0, 0, 0),
    ('Landscape', 1, 0, 0, 0),
    ('Architecture', 1, 0, 0, 0),
    ('Film', 1, 0, 0, 0),
    ('Toned', 1, 0, 0, 0),
    ('Essentials', 2, 0, 0, 0),
    ('Portrait', 2, 0, 0, 0),
    ('Landscape', 2, 0, 0, 0),
    ('Nature', 2, 0, 0, 0),
    ('Architecture', 2, 0, 0, 0),
    ('Travel', 2, 0, 0, 0),
    ('Essentials', 3, 0, 0, 0),
    ('Portrait', 3, 0, 0, 0),
    ('Landscape', 3, 0, 0, 0),
    ('Essentials', 4, 0, 0, 0),
    ('Natural', 4, 0, 0, 0),
    ('Artistic', 4, 0, 0, 0),
    ('Architecture', 4, 0, 0, 0),
    ('Night', 4, 0, 0, 0),
    ('Essentials', 5, 0, 0, 0),
    ('Low Light', 5, 0, 0, 0),
    ('Essentials', 6, 0, 0, 0),
    ('Landscape', 6, 0, 0, 0),
    ('Portrait', 6, 0, 0, 0),
    ('Essentials', 7, 0, 0, 0),
    ('Screen', 7, 0, 0, 0),
    ('Print', 7, 0, 0, 0);

-- Every application's "Personal" library: a preset the user saves goes to
-- " All Personal" (the leading blank is part of the name) and "Custom", an
-- imported one to " All Personal" and "Imported"; the noise profiles use the
-- first two as well. The presets controller finds them by these names.
INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source)
SELECT personal.name, app.id, 0, 1, 0
FROM (SELECT ' All Personal' AS name UNION ALL SELECT 'Custom' UNION ALL SELECT 'Imported') AS personal,
     (SELECT 0 AS id UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
      UNION ALL SELECT 6 UNION ALL SELECT 7) AS app;
