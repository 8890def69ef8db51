<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Questa procedura guidata vi accompagnerà nell'installazione di Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Si consiglia di chiudere tutte le altre applicazioni prima di avviare l'installazione. In questo modo sarà possibile aggiornare i file di sistema interessati senza riavviare il computer.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Fate clic su Avanti per continuare.</translation>
    </message>
</context>
</TS>
