-- Categories that ship with the product (source 0). Application ids:
-- 0 tamberapp, 1 silverlumo, 2 colorlumo, 3 analoglumo, 4 hdrlumo,
-- 5 quellapp, 6 veradoreza, 7 sharpenout.
INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source) VALUES
    (' All Personal', 5, 0, 1, 0),
    ('Custom', 5, 0, 1, 0);

INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source)
SELECT category.name, app.id, 0, 0, 0
FROM (SELECT 'Essentials' AS name UNION ALL SELECT 'Portrait' UNION ALL SELECT 'Landscape') AS category,
     (SELECT 0 AS id UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
      UNION ALL SELECT 6 UNION ALL SELECT 7) AS app;
