<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>--%1 belongs to the %2 command.</source>
        <translation>--%1 — параметр команды %2.</translation>
    </message>
    <message>
        <source>--%1 is not an option of %2.</source>
        <translation>--%1 — не параметр %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a date of the form YYYY-MM-DD.</source>
        <translation>«%1» — не дата вида YYYY-MM-DD.</translation>
    </message>
    <message>
        <source>periods takes two dates, START and END.</source>
        <translation>Команде periods нужны две даты: START и END.</translation>
    </message>
    <message>
        <source>--totals and --view exclude each other.</source>
        <translation>--totals и --view исключают друг друга.</translation>
    </message>
    <message>
        <source>--by belongs to the views csv and json.</source>
        <translation>--by используется только с видами csv и json.</translation>
    </message>
    <message>
        <source>No report file given (use - for standard input).</source>
        <translation>Не указан файл отчета (для стандартного ввода укажите -).</translation>
    </message>
    <message>
        <source>Usage: kkm-report</source>
        <translation>Использование: kkm-report</translation>
    </message>
    <message>
        <source>  or:  kkm-report</source>
        <translation>          или: kkm-report</translation>
    </message>
    <message>
        <source>
Summarise cash-register reports month by month, with the same texts as the
Project1 window, check that a report reads as it is written, or list the
calendar periods between two dates.

Each FILE is a register report as plain text (CR LF, LF or CR line ends);
- reads standard input. Several FILEs are read as one report, file after
file, the last line of each file ending with the file. Each line of the
output is followed by a line break; nothing is printed unless the whole run
succeeds.

A report is read as Windows-1251, as the register writes it, unless it
begins with a UTF-8 or UTF-16 byte-order mark, or every byte above 127 in
its first %1 belongs to a valid UTF-8 character and at least one such
character is there: then it is read as UTF-8 (or UTF-16) and converted, a
character that Windows-1251 lacks becoming &quot;?&quot;. A UTF-16 mark counts only
where UTF-16 text follows it. Files joined into one (cat) keep their text: a
byte-order mark further on (a UTF-8 one anywhere, a UTF-16 one at the start
of a line) starts text in its encoding. A file joined on without a mark is
not recognised: in a source read as Windows-1251 because its start decided
so, a marker line written in UTF-8 stops the report with an error; name the
files apart, each is then decided on its own. Every source must hold a sales
total, returns total or date line.

Report options:
</source>
        <translation>
Сводит отчеты кассового аппарата по месяцам теми же текстами, что и окно
Project1, проверяет, читается ли отчет так, как он написан, или перечисляет
календарные периоды между двумя датами.

Каждый FILE — отчет кассы в виде простого текста (концы строк CR LF, LF или
CR); - читает стандартный ввод. Несколько FILE читаются как один отчет, файл
за файлом, и последняя строка каждого файла заканчивается вместе с файлом.
За каждой строкой вывода следует перевод строки; ничего не выводится, если
весь запуск не завершился успешно.

Отчет читается в кодировке Windows-1251, в которой его пишет касса, кроме
случаев, когда он начинается с метки порядка байтов UTF-8 или UTF-16 либо
каждый байт больше 127 в его первых %1 входит в допустимый символ UTF-8 и
хотя бы один такой символ там есть: тогда он читается как UTF-8 (или UTF-16)
и перекодируется, а символ, которого нет в Windows-1251, становится «?».
Метка UTF-16 учитывается, только если за ней следует текст UTF-16. Файлы,
склеенные в один (cat), сохраняют свой текст: метка порядка байтов дальше
в файле (метка UTF-8 где угодно, метка UTF-16 в начале строки) начинает
текст в своей кодировке. Файл, присоединенный без метки, не распознается:
в источнике, читаемом как Windows-1251, потому что так решило его начало,
строка с маркером, записанная в UTF-8, останавливает отчет с ошибкой;
укажите файлы по отдельности, тогда для каждого кодировка определяется
отдельно. В каждом источнике должна быть хотя бы одна строка с итогом
продаж, итогом возвратов или датой.

Параметры отчета:
</translation>
    </message>
    <message>
        <source>
START and END are dates as YYYY-MM-DD; START must lie in 2000 or later and
not after END. One line per period, &quot;first day - last day&quot;, the kinds in the
order years, quarters, months; with none of --years, --quarters and --months
all three are listed.

Common options:
</source>
        <translation>
START и END — даты в виде YYYY-MM-DD; START должна быть не раньше 2000 года
и не позже END. По строке на период, «первый день - последний день», виды
в порядке: годы, кварталы, месяцы; если не указан ни один из параметров
--years, --quarters и --months, перечисляются все три.

Общие параметры:
</translation>
    </message>
    <message>
        <source>
Exit status:

0 done (check: nothing found); 1 an error, reported in one line on stderr:
&quot;kkm-report: FILE:LINE: MESSAGE&quot; for a fault in the data at line LINE of
FILE, &quot;kkm-report: FILE: MESSAGE&quot; for one in FILE as a whole (one line for
each source without any record), &quot;kkm-report: MESSAGE&quot; otherwise (standard
input is named &quot;%1&quot;), or check found something; 2 a wrong
command line, or a check that could not be made (a file that cannot be opened
or read, or any other failure that stops it).

Examples:
  kkm-report --view brief --decimal-mark , march.txt

  kkm-report --totals march.txt

  kkm-report --view columns shift-*.txt

  kkm-report check shift-*.txt

  zcat 2008.txt.gz | kkm-report --view csv - &gt; 2008.csv

  kkm-report --view csv --by quarter -o 2008-quarters.csv 2008.txt

  kkm-report --view xlsx -o 2008.xlsx 2008.txt

  kkm-report --view json --decimal-mark , january.txt february.txt

  kkm-report periods --quarters --date-format dd.MM.yyyy 2008-01-01 2008-12-31
</source>
        <translation>
Код возврата:

0 — готово (check: ничего не найдено); 1 — ошибка, о которой сообщает одна
строка в stderr: «kkm-report: FILE:LINE: MESSAGE» для ошибки в данных
в строке LINE файла FILE, «kkm-report: FILE: MESSAGE» для ошибки в файле
FILE в целом (по строке на каждый источник без единой записи),
«kkm-report: MESSAGE» в остальных случаях (стандартный ввод называется
«%1»), или команда check что-то нашла; 2 — неверная
командная строка или проверка, которую не удалось провести (файл, который
нельзя открыть или прочитать, или любой другой сбой, который ее
останавливает).

Примеры:
  kkm-report --view brief --decimal-mark , march.txt

  kkm-report --totals march.txt

  kkm-report --view columns shift-*.txt

  kkm-report check shift-*.txt

  zcat 2008.txt.gz | kkm-report --view csv - &gt; 2008.csv

  kkm-report --view csv --by quarter -o 2008-quarters.csv 2008.txt

  kkm-report --view xlsx -o 2008.xlsx 2008.txt

  kkm-report --view json --decimal-mark , january.txt february.txt

  kkm-report periods --quarters --date-format dd.MM.yyyy 2008-01-01 2008-12-31
</translation>
    </message>
    <message>
        <source>
Views:
</source>
        <translation>
Виды:
</translation>
    </message>
    <message>
        <source>
With --by quarter, a row adds up the month rows of a calendar quarter, in
the two-decimal figures the month table shows (a month met twice counts
twice); a month that is no calendar month (00, 13, ...) goes to quarter 0
of its year. --by year adds the months of each year. Quarters and years
come in calendar order, with the CSV headers &quot;year,quarter,sales,returns&quot;
and &quot;year,sales,returns&quot;; JSON names its list &quot;quarters&quot; or &quot;years&quot;, each
row with &quot;months&quot; (the calendar months of it that the report holds) and
&quot;partial&quot; (true for fewer than its three or twelve).

The workbook holds the sheets &quot;Месяцы&quot;, &quot;Кварталы&quot;, &quot;Годы&quot; and &quot;Записи&quot;,
each a table of its name with filter buttons and, one empty row below it,
a total row that follows a filter: the month as a date beside its year and
number (or the quarter, or the year), Продажи, Возвраты and Выручка (sales
less returns, a formula) as numbers with two decimals; a quarter or a year
tells its calendar months (&quot;Месяцев&quot;) and is marked &quot;неполный&quot; when it
holds fewer than all; the month sheet has column charts of sales and of
returns by month. &quot;Записи&quot; holds every record: its date and
time, its sales and returns as read, the month it is summed into, its file
and line (&quot;Записи_2&quot; and so on when a sheet is full). The sheets print on
A4, and the document&apos;s properties name the period, the files and
kkm-report.

Check:
  check reads the FILEs exactly as a report does and prints every line that
  the report reads otherwise than a person reading it would, one finding a
  line in the order of the lines, &quot;FILE:LINE: MESSAGE&quot; (&quot;FILE: MESSAGE&quot; for
  a file as a whole), with what the report does with it: a total that loses
  a minus sign, a letter, a second decimal mark or decimals beyond the
  third; a total with exactly three decimals (money has two); a total
  without a digit; a marker written in another encoding than the one read; a date that is no calendar date or has a
  short year; text before a marker; two markers on one line; a record out
  of order; months that go back or come again; totals that no date line
  follows (a record cut off at the end, or no date line at all); a file
  without any record; a date text longer than a spreadsheet cell holds; a
  record total or a month, quarter or year sum of 10^13 or more, which a
  spreadsheet shows without its kopecks; the line where the report stops
  with an error, and
  why where that can be told (a year of two digits with the time after
  it). Blanks between digits
  (&quot;1 250.00&quot;, with a space, a no-break space or a tab) are no finding; a
  character that cannot be seen is named by its code. A report as the
  register writes it gives no finding. For example, &quot;kkm-report check odd-report.txt&quot;
  prints, among its findings, these two lines:

    odd-report.txt:8: sales total &quot;-50.00&quot; is read as 50.00: the minus sign is dropped.

    odd-report.txt:14: date &quot;31.02.2008 21:05&quot; is no calendar date: taken as month 02.2008.

Periods:
</source>
        <translation>
С --by quarter строка складывает строки месяцев календарного квартала
в тех цифрах с двумя знаками после запятой, что показывает таблица месяцев
(месяц, встреченный дважды, учитывается дважды); месяц, который не является
календарным (00, 13, ...), попадает в квартал 0 своего года. --by year
складывает месяцы каждого года. Кварталы и годы идут в календарном порядке,
с заголовками CSV &quot;year,quarter,sales,returns&quot; и &quot;year,sales,returns&quot;;
в JSON список называется &quot;quarters&quot; или &quot;years&quot;, и в каждой
строке есть &quot;months&quot; (сколько календарных месяцев периода в отчете)
и &quot;partial&quot; (true, если их меньше трех или двенадцати).

В книге листы «Месяцы», «Кварталы», «Годы» и «Записи», на каждом таблица
с тем же именем, с кнопками фильтра и, через пустую строку под ней, строкой
итогов, которая следует фильтру: месяц как дата рядом с его годом и номером (или квартал, или год),
Продажи, Возвраты и Выручка (продажи за вычетом возвратов, формула) как
числа с двумя знаками после запятой; у квартала и года указано, сколько
в нем календарных месяцев («Месяцев»), и стоит пометка «неполный», если их
меньше, чем в целом периоде; на листе месяцев — гистограммы продаж
и возвратов по месяцам, у каждой своя. На листе «Записи» — каждая запись: ее дата и время,
ее продажи и возвраты как прочитаны, месяц, в который она вошла, ее файл
и строка («Записи_2» и так далее, когда лист заполнен). Листы печатаются
на A4, а в свойствах документа указаны период, файлы и kkm-report.

Проверка:
  check читает файлы FILE точно так же, как отчет, и выводит каждую строку,
  которую отчет читает иначе, чем прочел бы человек, по одной находке
  в строке в порядке строк, «FILE:LINE: MESSAGE» («FILE: MESSAGE» для файла
  в целом), с тем, что отчет с ней делает: итог, теряющий знак минус, букву,
  второй десятичный разделитель или знаки после третьего; итог ровно с тремя
  знаками после запятой (у денег их два); итог без единой цифры; маркер,
  записанный не в той кодировке, в которой читается файл; дата, которой нет
  в календаре или с коротким годом; текст перед маркером; два маркера в одной
  строке; запись не по порядку; месяцы, которые идут назад или повторяются;
  итоги, за которыми нет строки с датой (запись, оборванная в конце, или
  отчет без единой даты); файл без единой записи; текст даты длиннее, чем
  вмещает ячейка электронной таблицы; итог записи или сумма месяца, квартала
  или года от 10^13, которую электронная таблица показывает без копеек;
  строка, на которой отчет
  останавливается с ошибкой, и почему, где это можно сказать (год из двух
  цифр, за которым идет время).
  Пробелы между цифрами («1 250.00», с пробелом, неразрывным пробелом или
  табуляцией) находкой не считаются; невидимый символ называется своим кодом.
  Отчет в том виде, в каком его пишет касса, находок не дает. Например,
  «kkm-report check odd-report.txt» выводит среди своих находок такие две
  строки:

    odd-report.txt:8: итог продаж &quot;-50.00&quot; прочитан как 50.00: знак минус отброшен.

    odd-report.txt:14: дата &quot;31.02.2008 21:05&quot; не календарная: взята как месяц 02.2008.

Периоды:
</translation>
    </message>
</context>
<context>
    <name>Finding</name>
    <message>
        <source>the soft hyphen %1</source>
        <translation>мягкий перенос %1</translation>
    </message>
    <message>
        <source>the byte %1</source>
        <translation>байт %1</translation>
    </message>
    <message>
        <source>the no-break space %1</source>
        <translation>неразрывный пробел %1</translation>
    </message>
    <message>
        <source>the tab %1</source>
        <translation>табуляция %1</translation>
    </message>
    <message>
        <source>the space %1</source>
        <translation>пробел %1</translation>
    </message>
    <message>
        <source>the control character %1</source>
        <translation>управляющий символ %1</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 и %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>no sales totals</source>
        <translation>ни одного итога продаж</translation>
    </message>
    <message>
        <source>1 sales total</source>
        <translation>1 итог продаж</translation>
    </message>
    <message numerus="yes">
        <source>%n sales totals</source>
        <translation>
            <numerusform>%n итог продаж</numerusform>
            <numerusform>%n итога продаж</numerusform>
            <numerusform>%n итогов продаж</numerusform>
        </translation>
    </message>
    <message>
        <source>no returns totals</source>
        <translation>ни одного итога возвратов</translation>
    </message>
    <message>
        <source>1 returns total</source>
        <translation>1 итог возвратов</translation>
    </message>
    <message numerus="yes">
        <source>%n returns totals</source>
        <translation>
            <numerusform>%n итог возвратов</numerusform>
            <numerusform>%n итога возвратов</numerusform>
            <numerusform>%n итогов возвратов</numerusform>
        </translation>
    </message>
    <message>
        <source>it holds no digit</source>
        <translation>в нем нет ни одной цифры</translation>
    </message>
    <message>
        <source>the minus sign is dropped</source>
        <translation>знак минус отброшен</translation>
    </message>
    <message>
        <source>%1 is dropped</source>
        <translation>%1 отброшен</translation>
    </message>
    <message>
        <source>%1 are dropped</source>
        <translation>%1 отброшены</translation>
    </message>
    <message>
        <source>only the first decimal mark counts, later ones are dropped</source>
        <translation>учитывается только первый десятичный разделитель, следующие отброшены</translation>
    </message>
    <message>
        <source>the decimals beyond the third are cut</source>
        <translation>знаки после третьего десятичного отсечены</translation>
    </message>
    <message>
        <source>money has two decimals, not three (a thousands separator typed as a decimal mark?)</source>
        <translation>у денег два знака после запятой, а не три (разделитель тысяч набран как десятичный?)</translation>
    </message>
    <message>
        <source>%1 written in %2, which is not read as the marker: the line holds text of another encoding</source>
        <translation>%1 записано в %2 и не читается как метка: в строке текст в другой кодировке</translation>
    </message>
    <message>
        <source>1 character</source>
        <translation>1 символ</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n символ</numerusform>
            <numerusform>%n символа</numerusform>
            <numerusform>%n символов</numerusform>
        </translation>
    </message>
    <message>
        <source>text before %1: the reading is shifted by %2</source>
        <translation>текст перед %1: чтение сдвинуто на %2</translation>
    </message>
    <message>
        <source>%1 on one line: each is read from what the one before left</source>
        <translation>%1 в одной строке: каждая метка читается из того, что оставила предыдущая</translation>
    </message>
    <message>
        <source>sales total %1 is read as %2: %3</source>
        <translation>итог продаж %1 прочитан как %2: %3</translation>
    </message>
    <message>
        <source>returns total %1 is read as %2: %3</source>
        <translation>итог возвратов %1 прочитан как %2: %3</translation>
    </message>
    <message>
        <source>date %1 is no calendar date: taken as month %2, which leaves the month open: its totals go into the month of the next date</source>
        <translation>дата %1 не календарная: взята как месяц %2, и месяц остается открытым: ее итоги уходят в месяц следующей даты</translation>
    </message>
    <message>
        <source>date %1 is no calendar date: taken as month %2, a month without a name</source>
        <translation>дата %1 не календарная: взята как месяц %2, у которого нет названия</translation>
    </message>
    <message>
        <source>date %1 is no calendar date: taken as month %2</source>
        <translation>дата %1 не календарная: взята как месяц %2</translation>
    </message>
    <message>
        <source>the year %1 has fewer than four digits: read as the year %2</source>
        <translation>в годе %1 меньше четырех цифр: прочитан как год %2</translation>
    </message>
    <message>
        <source>the year %1 has two digits and the time follows it: the year is read from %2, which is no number</source>
        <translation>год %1 записан двумя цифрами, и за ним идет время: год читается из %2, а это не число</translation>
    </message>
    <message>
        <source>record out of order: %1 and %2 since the date before, not one of each: the date is put above the last two running lines of the report</source>
        <translation>запись не по порядку: %1 и %2 после предыдущей даты, а не по одному: дата ставится над двумя последними строками нарастающих итогов</translation>
    </message>
    <message>
        <source>record out of order: %1 and %2 since the start, not one of each: the date is put above the last two running lines of the report</source>
        <translation>запись не по порядку: %1 и %2 с начала отчета, а не по одному: дата ставится над двумя последними строками нарастающих итогов</translation>
    </message>
    <message>
        <source>month %1 again after %2: it is summed apart from its earlier records, with a summary of its own</source>
        <translation>месяц %1 снова после %2: он суммируется отдельно от прежних записей, со своим итогом</translation>
    </message>
    <message>
        <source>month %1 after %2: the months go back</source>
        <translation>месяц %1 после %2: месяцы идут назад</translation>
    </message>
    <message>
        <source>the report stops here: %1</source>
        <translation>здесь отчет останавливается: %1</translation>
    </message>
    <message>
        <source>no sales total, returns total or date line: nothing of the file is summed (is it a report, in an encoding that can be read?)</source>
        <translation>нет ни итога продаж, ни итога возвратов, ни строки с датой: из файла ничего не суммируется (это отчет, в кодировке, которую можно прочитать?)</translation>
    </message>
    <message>
        <source>%1 and %2 with no date line after them (a record cut off at the end?): summed into month %3 all the same</source>
        <translation>%1 и %2 без строки с датой после них (запись оборвана в конце?): все равно сложены в месяц %3</translation>
    </message>
    <message>
        <source>the report holds no date line: its totals are summed into month %1, which is no month of a year</source>
        <translation>в отчете нет ни одной строки с датой: его итоги сложены в месяц %1, а это не месяц года</translation>
    </message>
    <message>
        <source>month %1</source>
        <translation>месяц %1</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
    <message>
        <source>the report stops</source>
        <translation>отчет остановлен</translation>
    </message>
    <message>
        <source>the date text is longer than a spreadsheet cell holds (%1 characters, of 32,767): the workbook cuts it, an ellipsis last</source>
        <translation>текст даты длиннее, чем вмещает ячейка электронной таблицы (символов: %1 из 32 767): в книге Excel он обрезан, в конце «…»</translation>
    </message>
    <message>
        <source>returns</source>
        <translation>возвраты</translation>
    </message>
    <message>
        <source>sales</source>
        <translation>продажи</translation>
    </message>
    <message>
        <source>of the record</source>
        <translation>в записи</translation>
    </message>
    <message>
        <source>of month %1</source>
        <translation>за месяц %1</translation>
    </message>
    <message>
        <source>of quarter %1 of %2</source>
        <translation>за %1 квартал %2 года</translation>
    </message>
    <message>
        <source>of the year %1</source>
        <translation>за %1 год</translation>
    </message>
    <message>
        <source>the %1 %2 are %3, 10^13 or more: a spreadsheet keeps 15 significant digits, so the workbook loses its kopecks</source>
        <translation>%1 %2 — %3, это 10^13 или больше: электронная таблица хранит 15 значащих цифр, и в книге Excel копейки теряются</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>The guide could not be opened in a browser. It is the file %1</source>
        <translation>Руководство не удалось открыть в браузере. Это файл %1</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Unknown encoding &apos;%1&apos;: use utf-8 or cp1251.</source>
        <translation>Неизвестная кодировка «%1»: укажите utf-8 или cp1251.</translation>
    </message>
    <message>
        <source>Unknown input encoding &apos;%1&apos;: use auto, cp1251 or utf-8.</source>
        <translation>Неизвестная кодировка файлов отчета «%1»: укажите auto, cp1251 или utf-8.</translation>
    </message>
    <message>
        <source>every record with its running totals, the month
summaries and the closing summary</source>
        <translation>каждая запись с нарастающими итогами, итоги месяцев
и заключительный итог</translation>
    </message>
    <message>
        <source>the two summary lines of each month</source>
        <translation>две итоговые строки каждого месяца</translation>
    </message>
    <message>
        <source>the summary lines headed by month names</source>
        <translation>итоговые строки с названиями месяцев</translation>
    </message>
    <message>
        <source>one month per row: sales on the left, returns ending
in column %1</source>
        <translation>по месяцу в строке: продажи слева, возвраты
заканчиваются в колонке %1</translation>
    </message>
    <message>
        <source>the month table as CSV: the header
&quot;year,month,sales,returns&quot;, then a row for each month</source>
        <translation>таблица месяцев в CSV: заголовок
&quot;year,month,sales,returns&quot;, затем строка на месяц</translation>
    </message>
    <message>
        <source>the month table and the grand totals as one JSON
object, amounts as strings</source>
        <translation>таблица месяцев и общие итоги одним объектом JSON,
суммы в виде строк</translation>
    </message>
    <message>
        <source>an Excel workbook (never to a terminal: use -o FILE
or redirect it)</source>
        <translation>книга Excel (никогда не на терминал: укажите -o FILE
или перенаправьте вывод)</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>Unknown view &apos;%1&apos;: use %2.</source>
        <translation>Неизвестный вид «%1»: укажите %2.</translation>
    </message>
    <message>
        <source>Unknown grain &apos;%1&apos;: use month, quarter or year.</source>
        <translation>Неизвестная группировка «%1»: укажите month, quarter или year.</translation>
    </message>
    <message>
        <source>--decimal-mark takes one punctuation character of Windows-1251 (such as . or ,), not &apos;%1&apos;.</source>
        <translation>--decimal-mark принимает один знак препинания из Windows-1251 (например, . или ,), а не «%1».</translation>
    </message>
    <message>
        <source>-o takes a file name (or - for standard output).</source>
        <translation>-o принимает имя файла (или - для стандартного вывода).</translation>
    </message>
    <message>
        <source>what to print: one of the views below (default: full)</source>
        <translation>что выводить: один из видов ниже (по умолчанию full)</translation>
    </message>
    <message>
        <source>print instead the grand totals of sales and of
returns, one per line (two decimals)</source>
        <translation>вывести вместо этого общие итоги продаж и возвратов,
по одному в строке (два знака после запятой)</translation>
    </message>
    <message>
        <source>the decimal separator used to read the totals and to
write the running totals: one punctuation character
(default: the locale&apos;s)</source>
        <translation>десятичный разделитель, с которым читаются итоги
и пишутся нарастающие итоги: один знак препинания
(по умолчанию — из региональных настроек)</translation>
    </message>
    <message>
        <source>how to read the report files: auto (the default,
as above), cp1251 or utf-8</source>
        <translation>как читать файлы отчета: auto (по умолчанию,
как описано выше), cp1251 или utf-8</translation>
    </message>
    <message>
        <source>the rows of the csv and json views: month (the
default), quarter or year</source>
        <translation>строки видов csv и json: month (по умолчанию),
quarter или year</translation>
    </message>
    <message>
        <source>write the output to FILE instead of standard output
(- is standard output). A regular FILE is replaced
only by a complete copy, written beside it and
renamed into place when the whole run succeeds; a
device, a FIFO or /dev/stdout is written into</source>
        <translation>записать вывод в FILE, а не в стандартный вывод
(- — стандартный вывод). Обычный файл FILE
заменяется только полной копией, которая пишется
рядом с ним и встает на его место, когда весь
запуск прошел успешно; в устройство, FIFO или
/dev/stdout вывод записывается как есть</translation>
    </message>
    <message>
        <source>list the years of the range</source>
        <translation>перечислить годы диапазона</translation>
    </message>
    <message>
        <source>list its quarters</source>
        <translation>перечислить его кварталы</translation>
    </message>
    <message>
        <source>list its months</source>
        <translation>перечислить его месяцы</translation>
    </message>
    <message>
        <source>a Qt date format such as dd.MM.yyyy (default: the
locale&apos;s short-date format)</source>
        <translation>формат даты Qt, например dd.MM.yyyy (по умолчанию —
краткий формат даты из региональных настроек)</translation>
    </message>
    <message>
        <source>the encoding of what is printed: utf-8 (the default)
or cp1251 (also written utf8, windows-1251)</source>
        <translation>кодировка вывода: utf-8 (по умолчанию) или cp1251
(можно писать и utf8, windows-1251)</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>показать эту справку</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>показать версию</translation>
    </message>
    <message>
        <source>a report</source>
        <translation>отчета</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>The workbook is not written to a terminal: give -o FILE or redirect the output.</source>
        <translation>Книга Excel не выводится на терминал: укажите -o FILE или перенаправьте вывод.</translation>
    </message>
</context>
<context>
    <name>PrintedSums</name>
    <message>
        <source>Sales and returns by months, quarters and years</source>
        <translation>Продажи и возвраты по месяцам, кварталам и годам</translation>
    </message>
    <message>
        <source>Source: %1</source>
        <translation>Источник: %1</translation>
    </message>
    <message>
        <source>Sources: %1</source>
        <translation>Источники: %1</translation>
    </message>
    <message>
        <source>no dated record</source>
        <translation>нет записей с датой</translation>
    </message>
    <message>
        <source>Period: %1</source>
        <translation>Период: %1</translation>
    </message>
    <message>
        <source>Grand totals: sales %1, returns %2</source>
        <translation>Итого: продажи %1, возвраты %2</translation>
    </message>
    <message>
        <source>Check: every line reads as written.</source>
        <translation>Проверка: все строки прочитаны так, как написаны.</translation>
    </message>
    <message>
        <source>Printed: %1</source>
        <translation>Напечатано: %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>Check: 1 line reads otherwise than written.</source>
        <translation>Проверка: 1 строка прочитана не так, как написана.</translation>
    </message>
    <message numerus="yes">
        <source>Check: %n lines read otherwise than written.</source>
        <translation>
            <numerusform>Проверка: %n строка прочитана не так, как написана.</numerusform>
            <numerusform>Проверка: %n строки прочитаны не так, как написаны.</numerusform>
            <numerusform>Проверка: %n строк прочитаны не так, как написаны.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>(--input-encoding cp1251 reads it as Windows-1251)</source>
        <translation>(с --input-encoding cp1251 он читается как Windows-1251)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; written in UTF-8 in a source read as Windows-1251, which does not count it (a file saved as UTF-8 without a byte-order mark, joined on?): name the files apart, each is then read in its own encoding, or give --input-encoding cp1251 to read on without such lines</source>
        <translation>«%1» записано в UTF-8 в источнике, читаемом как Windows-1251, и не учитывается (присоединен файл, сохраненный в UTF-8 без метки порядка байтов?): укажите файлы по отдельности, тогда каждый прочитается в своей кодировке, или задайте --input-encoding cp1251, чтобы читать дальше без таких строк</translation>
    </message>
    <message>
        <source>internal error: an unknown exception</source>
        <translation>внутренняя ошибка: неизвестное исключение</translation>
    </message>
    <message>
        <source>internal error: unknown command</source>
        <translation>внутренняя ошибка: неизвестная команда</translation>
    </message>
    <message>
        <source>Try &apos;kkm-report --help&apos; for more information.</source>
        <translation>Подробнее — по команде «kkm-report --help».</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>запись не удалась</translation>
    </message>
    <message>
        <source>Cannot write the output: %1.</source>
        <translation>Не удалось записать вывод: %1.</translation>
    </message>
</context>
<context>
    <name>SourceFile</name>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>The file changed while it was read</source>
        <translation>Файл изменился, пока его читали</translation>
    </message>
</context>
<context>
    <name>ReportFiles</name>
    <message>
        <source>No report files (*.txt) in folder &quot;%1&quot;</source>
        <translation>В папке «%1» нет файлов отчетов (*.txt)</translation>
    </message>
</context>
<context>
    <name>SourceText</name>
    <message numerus="yes">
        <source>%n MiB</source>
        <translation>
            <numerusform>%n МиБ</numerusform>
            <numerusform>%n МиБ</numerusform>
            <numerusform>%n МиБ</numerusform>
        </translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Недостаточно памяти</translation>
    </message>
    <message>
        <source>The line is longer than %1</source>
        <translation>Строка длиннее %1</translation>
    </message>
    <message>
        <source>Bytes that are not UTF-16 text in a source read as UTF-16</source>
        <translation>Байты, которые не являются текстом UTF-16, в источнике, читаемом как UTF-16</translation>
    </message>
    <message>
        <source>Bytes that are not UTF-8 text in a source read as UTF-8, as its first %1 are</source>
        <translation>Байты, которые не являются текстом UTF-8, в источнике, читаемом как UTF-8, как и его первые %1</translation>
    </message>
    <message>
        <source>Bytes that are not UTF-8 text in a source read as UTF-8 after a UTF-8 byte-order mark</source>
        <translation>Байты, которые не являются текстом UTF-8, в источнике, читаемом как UTF-8 после метки порядка байтов UTF-8</translation>
    </message>
    <message>
        <source>Bytes that are not UTF-8 text in a source read as UTF-8 as asked</source>
        <translation>Байты, которые не являются текстом UTF-8, в источнике, читаемом как UTF-8 по указанию</translation>
    </message>
    <message>
        <source>Bytes that are not UTF-8 text in a source read as UTF-8</source>
        <translation>Байты, которые не являются текстом UTF-8, в источнике, читаемом как UTF-8</translation>
    </message>
    <message numerus="yes">
        <source>%n KiB</source>
        <translation>
            <numerusform>%n КиБ</numerusform>
            <numerusform>%n КиБ</numerusform>
            <numerusform>%n КиБ</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Sources</name>
    <message>
        <source>(standard input)</source>
        <translation>(стандартный ввод)</translation>
    </message>
    <message>
        <source>-o &quot;%1&quot; names one of the sources, &quot;%2&quot;: a source is never replaced by the output</source>
        <translation>-o &quot;%1&quot; указывает на один из исходных файлов, &quot;%2&quot;: исходный файл никогда не заменяется результатом</translation>
    </message>
</context>
<context>
    <name>TCheckModel</name>
    <message>
        <source>Line</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>File:line</source>
        <translation>Файл:строка</translation>
    </message>
    <message>
        <source>As written</source>
        <translation>Как написано</translation>
    </message>
    <message>
        <source>Taken as</source>
        <translation>Прочитано как</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Почему</translation>
    </message>
</context>
<context>
    <name>TCheckPage</name>
    <message>
        <source>&quot;Полный отчет&quot; checks every line of the source it reads; what it reads otherwise than written is listed here.</source>
        <translation>&quot;Полный отчет&quot; проверяет каждую строку, которую читает; строки, прочитанные не так, как написаны, перечисляются здесь.</translation>
    </message>
    <message>
        <source>The report reads the source as it is written: no line is read otherwise.</source>
        <translation>Отчет читает источник так, как он написан: ни одна строка не прочитана иначе.</translation>
    </message>
    <message>
        <source>Double-click a line, or press Enter, to see it in the source.</source>
        <translation>Дважды щелкните строку или нажмите Enter, чтобы увидеть ее в источнике.</translation>
    </message>
    <message>
        <source>The text was edited after the files were opened, so it is read as one source, its lines counted from the first: %1</source>
        <translation>Текст изменен после открытия файлов, поэтому он читается как один источник, строки считаются от первой: %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the report&apos;s source: a source is never replaced by the workbook.</source>
        <translation>&quot;%1&quot; — исходный файл отчета: исходный файл никогда не заменяется книгой Excel.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the report&apos;s source: a source is never replaced by the PDF.</source>
        <translation>&quot;%1&quot; — исходный файл отчета: исходный файл никогда не заменяется PDF.</translation>
    </message>
    <message>
        <source>Every line reads as written</source>
        <translation>Все строки прочитаны так, как написаны</translation>
    </message>
    <message>
        <source>1 line reads otherwise than written</source>
        <translation>1 строка прочитана не так, как написана</translation>
    </message>
    <message numerus="yes">
        <source>%n lines read otherwise than written</source>
        <translation>
            <numerusform>%n строка прочитана не так, как написана</numerusform>
            <numerusform>%n строки прочитаны не так, как написаны</numerusform>
            <numerusform>%n строк прочитаны не так, как написаны</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n файл</numerusform>
            <numerusform>%n файла</numerusform>
            <numerusform>%n файлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>“%1” — %n files</source>
        <translation>
            <numerusform>«%1» — %n файл</numerusform>
            <numerusform>«%1» — %n файла</numerusform>
            <numerusform>«%1» — %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>The PDF could not be made</source>
        <translation>Не удалось сделать PDF</translation>
    </message>
</context>
<context>
    <name>TSumsPage</name>
    <message>
        <source>&quot;Полный отчет&quot; sums the months, quarters and years of the report up here.</source>
        <translation>Здесь «Полный отчет» подводит итоги отчета по месяцам, кварталам и годам.</translation>
    </message>
    <message>
        <source>Select rows and press Ctrl+C to copy them, with their headings, into a spreadsheet.</source>
        <translation>Выделите строки и нажмите Ctrl+C, чтобы скопировать их с заголовками в электронную таблицу.</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Не удалось прочитать файл «%1». %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Не удалось записать файл «%1». %2</translation>
    </message>
    <message>
        <source>Cannot sync the folder of file &quot;%1&quot;. %2</source>
        <translation>Не удалось сбросить на диск папку файла «%1». %2</translation>
    </message>
</context>
<context>
    <name>UserDialogs</name>
    <message>
        <source>Save in Excel</source>
        <translation>Сохранить в Excel</translation>
    </message>
    <message>
        <source>Excel (*.xlsx)</source>
        <translation>Книга Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Сохранить в PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>Документ PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message numerus="yes">
        <source>not enough memory to make the workbook (%n records)</source>
        <translation>
            <numerusform>недостаточно памяти, чтобы составить книгу (%n запись)</numerusform>
            <numerusform>недостаточно памяти, чтобы составить книгу (%n записи)</numerusform>
            <numerusform>недостаточно памяти, чтобы составить книгу (%n записей)</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot make the workbook: %1</source>
        <translation>Не удалось создать книгу Excel: %1</translation>
    </message>
    <message>
        <source>the repeated header row</source>
        <translation>повторяемая строка заголовков</translation>
    </message>
    <message>
        <source>the page header</source>
        <translation>верхний колонтитул</translation>
    </message>
    <message>
        <source>the page footer</source>
        <translation>нижний колонтитул</translation>
    </message>
    <message>
        <source>no sheet %1</source>
        <translation>нет листа %1</translation>
    </message>
    <message>
        <source>the table %1</source>
        <translation>таблица %1</translation>
    </message>
    <message>
        <source>the table %1 has no %2</source>
        <translation>в таблице %1 нет столбца %2</translation>
    </message>
    <message>
        <source>the document properties</source>
        <translation>свойства документа</translation>
    </message>
    <message>
        <source>the program property</source>
        <translation>свойство «Программа»</translation>
    </message>
    <message>
        <source>no room for it</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>Cannot make a temporary folder for the workbook in &quot;%1&quot;: %2</source>
        <translation>Не удалось создать временную папку для книги Excel в &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot make the workbook: the temporary folder &quot;%1&quot; has no name that the library can open</source>
        <translation>Не удалось создать книгу Excel: у временной папки «%1» нет имени, которое может открыть библиотека</translation>
    </message>
    <message>
        <source>Cannot read the workbook back: %1</source>
        <translation>Не удалось прочитать созданную книгу Excel: %1</translation>
    </message>
</context>
<context>
    <name>WorkbookModule</name>
    <message>
        <source>it is neither beside the program nor in %1</source>
        <translation>его нет ни рядом с программой, ни в %1</translation>
    </message>
    <message>
        <source>its module %1 cannot be loaded (%2)</source>
        <translation>не удалось загрузить ее модуль %1 (%2)</translation>
    </message>
</context>
</TS>
