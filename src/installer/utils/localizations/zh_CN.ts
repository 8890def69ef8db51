<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>本向导将引导您完成 Vel Zuradezudi 的安装。</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>建议您在开始安装之前关闭所有其他应用程序。这样无需重新启动计算机即可更新相关的系统文件。</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>单击“下一步”继续。</translation>
    </message>
</context>
</TS>
