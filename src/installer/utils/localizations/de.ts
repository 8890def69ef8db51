<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Dieser Assistent führt Sie durch die Installation von Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Es wird empfohlen, alle anderen Anwendungen zu schließen, bevor Sie mit der Installation beginnen. So können die betreffenden Systemdateien aktualisiert werden, ohne dass der Computer neu gestartet werden muss.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Klicken Sie auf Weiter, um fortzufahren.</translation>
    </message>
</context>
</TS>
