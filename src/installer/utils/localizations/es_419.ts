<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_419">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Este asistente lo guiará durante la instalación de Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Se recomienda cerrar todas las demás aplicaciones antes de iniciar la instalación. Así se podrán actualizar los archivos del sistema correspondientes sin reiniciar la computadora.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Haga clic en Siguiente para continuar.</translation>
    </message>
</context>
</TS>
