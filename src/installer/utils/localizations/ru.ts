<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Этот мастер поможет вам установить Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Перед началом установки рекомендуется закрыть все другие приложения. Это позволит обновить нужные системные файлы без перезагрузки компьютера.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Нажмите «Далее», чтобы продолжить.</translation>
    </message>
</context>
</TS>
