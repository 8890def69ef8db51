<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Bu sihirbaz, Vel Zuradezudi kurulumunda size yol gösterecek.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Kuruluma başlamadan önce diğer tüm uygulamaları kapatmanız önerilir. Böylece ilgili sistem dosyaları bilgisayarı yeniden başlatmadan güncellenebilir.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Devam etmek için İleri'ye tıklayın.</translation>
    </message>
</context>
</TS>
