<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Ten kreator przeprowadzi Cię przez instalację Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Przed rozpoczęciem instalacji zaleca się zamknięcie wszystkich innych aplikacji. Umożliwi to aktualizację odpowiednich plików systemowych bez ponownego uruchamiania komputera.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Kliknij Dalej, aby kontynuować.</translation>
    </message>
</context>
</TS>
