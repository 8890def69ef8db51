<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>ตัวช่วยนี้จะแนะนำคุณตลอดการติดตั้ง Vel Zuradezudi</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>ขอแนะนำให้ปิดแอปพลิเคชันอื่นทั้งหมดก่อนเริ่มการติดตั้ง ซึ่งจะช่วยให้อัปเดตไฟล์ระบบที่เกี่ยวข้องได้โดยไม่ต้องรีสตาร์ทคอมพิวเตอร์</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>คลิก ถัดไป เพื่อดำเนินการต่อ</translation>
    </message>
</context>
</TS>
