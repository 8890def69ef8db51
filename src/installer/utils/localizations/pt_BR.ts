<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>SetupTool</name>
    <message>
        <source>WELCOME_TEXT_TOP</source>
        <translation>Este assistente irá guiá-lo durante a instalação do Vel Zuradezudi.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT</source>
        <translation>Recomenda-se fechar todos os outros aplicativos antes de iniciar a instalação. Assim será possível atualizar os arquivos de sistema necessários sem reiniciar o computador.</translation>
    </message>
    <message>
        <source>WELCOME_TEXT_TEXT2</source>
        <translation>Clique em Avançar para continuar.</translation>
    </message>
</context>
</TS>
