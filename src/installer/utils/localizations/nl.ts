<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Deze wizard begeleidt u bij de installatie van Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Het is raadzaam alle andere toepassingen te sluiten voordat u de installatie start. Zo kunnen de betreffende systeembestanden worden bijgewerkt zonder dat de computer opnieuw moet worden opgestart.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Klik op Volgende om door te gaan.</translation>
    </message>
</context>
</TS>
