<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>TGameTexts</name>
    <message numerus="yes">
        <source>%n Fehler</source>
        <translation>
            <numerusform>%n Fehler</numerusform>
            <numerusform>%n Fehler</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lösung: %n Steine gelegt</source>
        <translation>
            <numerusform>Lösung: %n Stein gelegt</numerusform>
            <numerusform>Lösung: %n Steine gelegt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lösung: %n Steine zurückgelegt, %1 gelegt</source>
        <translation>
            <numerusform>Lösung: %n Stein zurückgelegt, %1 gelegt</numerusform>
            <numerusform>Lösung: %n Steine zurückgelegt, %1 gelegt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>noch %n Lösungen</source>
        <translation>
            <numerusform>noch %n Lösung</numerusform>
            <numerusform>noch %n Lösungen</numerusform>
        </translation>
    </message>
</context>
</TS>
