<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>本精靈將引導您完成 Vel Zuradezudi 的安裝。</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>建議您在開始安裝之前關閉所有其他應用程式。如此無需重新啟動電腦即可更新相關的系統檔案。</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>按一下「下一步」繼續。</translation>
    </message>
</context>
</TS>
