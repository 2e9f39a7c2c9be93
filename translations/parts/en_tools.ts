<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CleanSkippedList</name>
    <message numerus="yes">
        <source>%n entries were left in place</source>
        <translation>
            <numerusform>%n entry was left in place</numerusform>
            <numerusform>%n entries were left in place</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>Under a list of skipped entries: how many more there are</extracomment>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
</TS>
