<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>このウィザードでは、Vel Zuradezudi のインストールを順にご案内します。</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>セットアップを開始する前に、他のすべてのアプリケーションを終了することをお勧めします。これにより、コンピューターを再起動せずに関連するシステムファイルを更新できます。</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>続行するには［次へ］をクリックしてください。</translation>
    </message>
</context>
</TS>
