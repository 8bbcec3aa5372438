/*
 * Carries the MERAX_TIPO catalogue as a text table and serves the rows that apply to an exercise.
 * On first use tabela() parses the text in two passes, first the X lines and then the block lines,
 * turning each pair of subfunction and field into one row with its description and five share
 * fields. camposMeraxTipo then picks blocks by exercise through blocoEntra, so one parse serves
 * every exercise. marcadorMeraxTipo names a field by which a filled table can be recognised, and
 * must be kept in step with the blocks.
 */
#include "relations/CatalogoMeraxTipo.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace relations {

namespace {

// One line per line of the spreadsheet:
//   block; group; subgroup; creche mark; except-FUNDEB; FUNDEB path; subfunction field, ...;
//   first indigenous-share field (empty: no share fields); offsets of the Q, C, P, T shares
// The shares of a line run I = first, first + 1, ... and Q/C/P/T = I + offset.
// Blocks: A every exercise, B up to 2024, C from 2021, D from 2023, E from 2025, F from 2026.
// Lines "X; field; I Q C P T" give the shares of rows that follow no rule.
const char *const kLinhas = R"(
A;1;EF;;N;;122 1397,306 5,361 7,366 1415,367 1416,782 246;1872;645 1290 1935 2922
A;1;EM;;S;;122 1398,306 257,362 189,366 1417,367 1418,782 258;1879;645 1290 1935 2922
A;1;EP;;S;;122 1399,306 296,363 298,782 299;1886;645 1290 1935 2922
A;1;ES;;S;;122 1400,364 307,782 308;1891;645 1290 1935 2922
A;1;EI;C;N;;122 1401,306 710,365 712,367 1419,782 714;1895;645 1290 1935 2922
A;1;EI;P;N;;122 1402,306 137,365 11,367 1420,782 315;1901;645 1290 1935 2922
A;1;DM;N;N;;271 238,272 239,273 240,274 173;1867;645 1290 1935 2922
A;1;DM;N;N;;392 377,722 338,812 602,813 609;1906;645 1290 1935 2922
A;11;EF;;N;FUNDEB 70 (Fonte: 540) (Impostos e Transferências);122 1769,361 1651,366 1652,367 1653;1914;645 1290 1935 2922
A;11;EI;C;N;FUNDEB 70 (Fonte: 540) (Impostos e Transferências);122 1770,365 1658,367 1659;1919;645 1290 1935 2922
A;11;EI;P;N;FUNDEB 70 (Fonte: 540) (Impostos e Transferências);122 1771,365 1664,367 1665;1923;645 1290 1935 2922
A;11;EF;;N;FUNDEB 70 (Fonte: 541) (VAAF);122 1772,361 1670,366 1671,367 1672;1928;645 1290 1935 2922
A;11;EI;C;N;FUNDEB 70 (Fonte: 541) (VAAF);122 1773,365 1677,367 1678;1933;645 1290 1935 2922
A;11;EI;P;N;FUNDEB 70 (Fonte: 541) (VAAF);122 1774,365 1683,367 1684;1937;645 1290 1935 2922
A;11;EF;;N;FUNDEB 70 (Fonte: 542) (VAAT);122 1775,361 1689,366 1690,367 1691;1942;645 1290 1935 2922
A;11;EI;C;N;FUNDEB 70 (Fonte: 542) (VAAT);122 1776,365 1696,367 1697;1947;645 1290 1935 2922
A;11;EI;P;N;FUNDEB 70 (Fonte: 542) (VAAT);122 1777,365 1702,367 1703;1951;645 1290 1935 2922
A;12;EF;;N;FUNDEB 30 (Fonte: 540) (Impostos e Transferências);122 1517,306 1518,361 1519,366 1520,367 1521,782 1522;1957;645 1290 1935 2936
A;12;EI;C;N;FUNDEB 30 (Fonte: 540) (Impostos e Transferências);122 1524,306 1525,365 1526,367 1527,782 1528;1964;645 1290 1935 2936
A;12;EI;P;N;FUNDEB 30 (Fonte: 540) (Impostos e Transferências);122 1530,306 1531,365 1532,367 1533,782 1534;1970;645 1290 1935 2936
A;12;EF;;N;FUNDEB 30 (Fonte: 541) (VAAF);122 1405,306 346,361 32,366 1421,367 1422,782 348;1977;645 1290 1935 2936
A;12;EI;C;N;FUNDEB 30 (Fonte: 541) (VAAF);122 1406,306 728,365 730,367 1423,782 732;1984;645 1290 1935 2936
A;12;EI;P;N;FUNDEB 30 (Fonte: 541) (VAAF);122 1407,306 357,365 359,367 1424,782 361;1990;645 1290 1935 2936
A;12;EF;;N;FUNDEB 30 (Fonte: 542) (VAAT);122 1410,306 1345,361 1346,366 1425,367 1426,782 1347;1997;645 1290 1935 2936
A;12;EI;C;N;FUNDEB 30 (Fonte: 542) (VAAT);122 1411,306 1349,365 1350,367 1427,782 1351;2004;645 1290 1935 2936
A;12;EI;P;N;FUNDEB 30 (Fonte: 542) (VAAT);122 1412,306 1353,365 1354,367 1428,782 1355;2010;645 1290 1935 2936

B;10;EF;;S;;122 1481,306 1248,361 1249,366 1429,367 1430,782 1252;;
B;10;EI;C;S;;122 1482,306 1254,365 1255,367 1431,782 1257;;
B;10;EI;P;S;;122 1483,306 1259,365 1260,367 1432,782 1262;;
B;3;EF;;S;;306 867,366 1433,367 1434;2055;645 1290 1935 2956
B;3;EM;;S;;306 880,366 1435,367 1436;2059;645 1290 1935 2956
B;3;EP;;S;;306 893;2063;645 1290 1935 2956
B;3;EI;C;S;;306 904,367 1437;2065;645 1290 1935 2956
B;3;EI;P;S;;306 916,367 1438;2068;645 1290 1935 2956
B;4;EF;;S;;782 933,366 1439,367 1440;2072;645 1290 1935 2956
B;4;EM;;S;;782 946,366 1441,367 1442;2076;645 1290 1935 2956
B;4;EP;;S;;782 957;2080;645 1290 1935 2956
B;4;EI;C;S;;782 969,367 1443;2082;645 1290 1935 2956
B;4;EI;P;S;;782 981,367 1444;2085;645 1290 1935 2956
B;5;EF;;S;;122 1484,306 1003,361 1147,366 1445,367 1446,782 1006;2089;645 1290 1935 2956
B;5;EM;;S;;122 1485,306 1013,362 1149,366 1447,367 1448,782 1016;2096;645 1290 1935 2956
B;5;EP;;S;;122 1486,306 1023,363 1151,782 1026;2103;645 1290 1935 2956
B;5;EI;C;S;;122 1487,306 1033,365 1152,367 1449,782 1036;2108;645 1290 1935 2956
B;5;EI;P;S;;122 1488,306 1043,365 1153,367 1450,782 1046;2114;645 1290 1935 2956
B;7;EF;;S;;122 1489,306 1053,361 1154,366 1451,367 1452,782 1056;2121;645 1290 1935 2956
B;7;EM;;S;;122 1490,306 1063,362 1156,366 1453,367 1454,782 1066;2128;645 1290 1935 2956
B;7;EP;;S;;122 1491,306 1073,363 1158,782 1076;2135;645 1290 1935 2956
B;7;EI;C;S;;122 1492,306 1083,365 1159,367 1455,782 1086;2140;645 1290 1935 2956
B;7;EI;P;S;;122 1493,306 1093,365 1160,367 1456,782 1096;2146;645 1290 1935 2956
B;13;EF;;S;;122 1494,306 1103,361 1161,366 1457,367 1458,782 1106;2153;645 1290 1935 2956
B;13;EM;;S;;122 1495,306 1113,362 1163,366 1459,367 1460,782 1116;2160;645 1290 1935 2956
B;13;EP;;S;;122 1496,306 1123,363 1125,782 1126;2167;645 1290 1935 2956
B;13;EI;C;S;;122 1497,306 1133,365 1165,367 1461,782 1136;2172;645 1290 1935 2956
B;13;EI;P;S;;122 1498,306 1143,365 1166,367 1462,782 1146;2178;645 1290 1935 2956
B;14;EF;;S;;122 1499,306 1174,361 1176,366 1463,367 1464,782 1179;2185;645 1290 1935 2956
B;14;EM;;S;;122 1500,306 1188,362 1190,366 1465,367 1466,782 1193;2192;645 1290 1935 2956
B;14;EP;;S;;122 1501,306 1215,363 1217,782 1218;2199;645 1290 1935 2956
B;14;ES;;S;;122 1502,306 1203,364 1205,782 1206;2204;645 1290 1935 2956
B;14;EI;C;S;;122 1503,306 1227,365 1229,367 1467,782 1231;2209;645 1290 1935 2956
B;14;EI;P;S;;122 1504,306 1240,365 1242,367 1468,782 1244;2215;645 1290 1935 2956
B;15;EF;;S;;122 1536,306 1537,361 1538,366 1631,367 1632,782 1595;2222;645 1290 1935 2956
B;15;EM;;S;;122 1540,306 1541,362 1542,366 1633,367 1634,782 1596;2229;645 1290 1935 2956
B;15;EP;;S;;122 1544,306 1545,363 1597,782 1598;2236;645 1290 1935 2956
B;15;ES;;S;;122 1547,306 1548,364 1599,782 1600;2241;645 1290 1935 2956
B;15;EI;C;S;;122 1550,306 1551,365 1601,367 1602,782 1603;2246;645 1290 1935 2956
B;15;EI;P;S;;122 1553,306 1554,365 1604,367 1605,782 1606;2252;645 1290 1935 2956
B;16;EF;;S;;122 1556,306 1557,361 1558,366 1635,367 1636,782 1607;2259;645 1290 1935 2956
B;16;EM;;S;;122 1560,306 1561,362 1562,366 1637,367 1638,782 1608;2266;645 1290 1935 2956
B;16;EP;;S;;122 1564,306 1565,363 1609,782 1610;2273;645 1290 1935 2956
B;16;ES;;S;;122 1567,306 1568,364 1611,782 1612;2278;645 1290 1935 2956
B;16;EI;C;S;;122 1570,306 1571,365 1613,367 1614,782 1615;2283;645 1290 1935 2956
B;16;EI;P;S;;122 1573,306 1574,365 1616,367 1617,782 1618;2289;645 1290 1935 2956
B;17;EF;;S;;122 1576,306 1577,361 1578,366 1639,367 1640,782 1619;2296;645 1290 1935 2956
B;17;EM;;S;;122 1580,306 1581,362 1582,366 1641,367 1642,782 1620;2303;645 1290 1935 2956
B;17;EP;;S;;122 1584,306 1585,363 1621,782 1622;2310;645 1290 1935 2956
B;17;ES;;S;;122 1587,306 1588,364 1623,782 1624;2315;645 1290 1935 2956
B;17;EI;C;S;;122 1590,306 1591,365 1625,367 1626,782 1627;2320;645 1290 1935 2956
B;17;EI;P;S;;122 1593,306 1594,365 1628,367 1629,782 1630;2326;645 1290 1935 2956
B;18;EF;;S;;122 1505,306 1372,361 1373,366 1469,367 1470,782 1374;2407;645 1290 1935 2956
B;18;EM;;S;;122 1506,306 1375,362 1376,366 1471,367 1472,782 1377;2414;645 1290 1935 2956
B;18;EP;;S;;122 1507,306 1378,363 1379,782 1380;2421;645 1290 1935 2956
B;18;ES;;S;;122 1707,306 1708,364 1709,782 1710;2426;645 1290 1935 2956
B;18;EI;C;S;;122 1508,306 1381,365 1382,367 1473,782 1383;2431;645 1290 1935 2956
B;18;EI;P;S;;122 1509,306 1384,365 1385,367 1474,782 1386;2437;645 1290 1935 2956
B;9;EF;;S;;122 1510,306 769,361 771,366 1475,367 1476,782 774;2444;645 1290 1935 2956
B;9;EM;;S;;122 1511,306 782,362 784,366 1477,367 1478,782 787;2451;645 1290 1935 2956
B;9;EP;;S;;122 1512,306 795,363 797,782 798;2458;645 1290 1935 2956
B;9;EI;C;S;;122 1513,306 806,365 808,367 1479,782 810;2463;645 1290 1935 2956
B;9;EI;P;S;;122 1514,306 818,365 820,367 1480,782 822;2469;645 1290 1935 2956

C;19;EF;;S;;122 1713,306 1714,361 1715,366 1716,367 1717,782 1718;2333;645 1290 1935 2956
C;19;EM;;S;;122 1720,306 1721,362 1722,366 1723,367 1724,782 1725;2340;645 1290 1935 2956
C;19;EP;;S;;122 1727,306 1728,363 1729,782 1730;2347;645 1290 1935 2956
C;19;ES;;S;;122 1732,306 1733,364 1734,782 1735;2352;645 1290 1935 2956
C;19;EI;C;S;;122 1737,306 1738,365 1739,367 1740,782 1741;2357;645 1290 1935 2956
C;19;EI;P;S;;122 1743,306 1744,365 1745,367 1746,782 1747;2363;645 1290 1935 2956

D;12;EF;;N;FUNDEB 30 (Fonte: 543) (VAAR);122 1755,306 1756,361 1757,366 1758,367 1759,782 1760;2017;645 1290 1935 2936
D;12;EI;C;N;FUNDEB 30 (Fonte: 543) (VAAR);122 1752,306 1761,365 1762,367 1763,782 1764;2024;645 1290 1935 2936
D;12;EI;P;N;FUNDEB 30 (Fonte: 543) (VAAR);122 1753,306 1765,365 1766,367 1767,782 1768;2030;645 1290 1935 2936

E;20;EF;;S;;122 1785,306 1786,361 1787,366 1788,367 1789,782 1792;2039;645 1290 1935 2956
E;21;EF;;S;;122 1481,306 1248,361 1249,366 1429,367 1430,782 1252;2047;645 1290 1935 2956
E;22;EF;;S;;122 1826,306 1827,361 1828,366 1829,367 1830,782 1831;2370;645 1290 1935 2956
E;22;EM;;S;;122 1833,306 1834,362 1835,366 1836,367 1837,782 1838;2377;645 1290 1935 2956
E;22;EP;;S;;122 1840,306 1841,363 1842,782 1843;2384;645 1290 1935 2956
E;22;EI;C;S;;122 1845,306 1846,365 1847,367 1848,782 1849;2394;645 1290 1935 2956
E;22;EI;P;S;;122 1851,306 1852,365 1853,367 1854,782 1855;2400;645 1290 1935 2956
E;23;EF;;S;;122 1798,306 1799,361 1800,366 1801,367 1802,782 1803;2476;645 1290 1935 2956
E;23;EM;;S;;122 1804,306 1805,362 1806,366 1807,367 1808,782 1809;2483;645 1290 1935 2956
E;23;EP;;S;;122 1810,306 1811,363 1812,782 1813;2490;645 1290 1935 2956
E;23;EI;C;S;;122 1814,306 1815,365 1816,367 1817,782 1818;2500;645 1290 1935 2956
E;23;EI;P;S;;122 1819,306 1820,365 1821,367 1822,782 1823;2506;645 1290 1935 2956
E;22;ES;;S;;122 1862,306 1863,364 1864,782 1865;2389;645 1290 1935 2956
E;23;ES;;S;;122 1857,306 1858,364 1859,782 1860;2495;645 1290 1935 2956
E;24;EF;;S;;122 4449,361 4450,366 4451,367 4452;4484;34 68 102 986
E;24;EI;C;S;;122 4454,365 4455,367 4456;4489;34 68 102 986
E;24;EI;P;S;;122 4458,365 4459,367 4460;4493;34 68 102 986
E;25;EF;;S;;122 4463,306 4464,361 4465,366 4466,367 4467,782 4468;4498;34 68 102 986
E;25;EI;C;S;;122 4470,306 4471,365 4472,367 4473,782 4474;;
E;25;EI;P;S;;122 4476,306 4477,365 4478,367 4479,782 4480;4510;34 68 2 986
E;11;EF;;N;FUNDEB 70 (Fonte: 546) (Fomento ETI);122 4619,361 4620,366 4621,367 4622;4653;34 68 102 225
E;11;EI;C;N;FUNDEB 70 (Fonte: 546) (Fomento ETI);122 4624,365 4625,367 4626;4658;34 68 102 225
E;11;EI;P;N;FUNDEB 70 (Fonte: 546) (Fomento ETI);122 4628,365 4629,367 4630;4662;34 68 102 225
E;12;EF;;N;FUNDEB 30 (Fonte: 546) (Fomento ETI);122 4633,306 4634,361 4635,366 4636,367 4637,782 4638;4669;32 66 100 304
E;12;EI;C;N;FUNDEB 30 (Fonte: 546) (Fomento ETI);122 4640,306 4641,365 4642,367 4643,782 4644;;
E;12;EI;P;N;FUNDEB 30 (Fonte: 546) (Fomento ETI);122 4646,306 4647,365 4648,367 4649,782 4650;;

F;11;EF;;N;FUNDEB 70 (Fonte: 540) (Impostos e Transferências);000 5501;;
F;11;EI;C;N;FUNDEB 70 (Fonte: 540) (Impostos e Transferências);000 5502;;
F;11;EI;P;N;FUNDEB 70 (Fonte: 540) (Impostos e Transferências);000 5503;;
F;11;EF;;N;FUNDEB 70 (Fonte: 541) (VAAF);000 5504;;
F;11;EI;C;N;FUNDEB 70 (Fonte: 541) (VAAF);000 5505;;
F;11;EI;P;N;FUNDEB 70 (Fonte: 541) (VAAF);000 5506;;
F;11;EF;;N;FUNDEB 70 (Fonte: 542) (VAAT);000 5507;;
F;11;EI;C;N;FUNDEB 70 (Fonte: 542) (VAAT);000 5508;;
F;11;EI;P;N;FUNDEB 70 (Fonte: 542) (VAAT);000 5509;;
F;12;EF;;N;FUNDEB 30 (Fonte: 540) (Impostos e Transferências);000 5510;;
F;12;EI;C;N;FUNDEB 30 (Fonte: 540) (Impostos e Transferências);000 5511;;
F;12;EI;P;N;FUNDEB 30 (Fonte: 540) (Impostos e Transferências);000 5512;;
F;12;EF;;N;FUNDEB 30 (Fonte: 541) (VAAF);000 5513;;
F;12;EI;C;N;FUNDEB 30 (Fonte: 541) (VAAF);000 5514;;
F;12;EI;P;N;FUNDEB 30 (Fonte: 541) (VAAF);000 5515;;
F;12;EF;;N;FUNDEB 30 (Fonte: 542) (VAAT);000 5516;;
F;12;EI;C;N;FUNDEB 30 (Fonte: 542) (VAAT);000 5517;;
F;12;EI;P;N;FUNDEB 30 (Fonte: 542) (VAAT);000 5518;;
F;12;EF;;N;FUNDEB 30 (Fonte: 543) (VAAR);000 5519;;
F;12;EI;C;N;FUNDEB 30 (Fonte: 543) (VAAR);000 5520;;
F;12;EI;P;N;FUNDEB 30 (Fonte: 543) (VAAR);000 5521;;

X;1800;2478 3123 3768 4413 5424
X;4464;4499 4567 4567 4601 5485
X;4470;4505 4539 4573 4507 5491
X;4471;0 0 0 0 0
X;4472;4506 4540 4574 4508 5492
X;4473;4507 4541 4575 4509 5493
X;4474;4508 4542 4576 4510 5494
X;4625;4659 4693 4627 4761 4884
X;4626;4660 4694 4628 4762 4885
X;4640;4675 4708 4742 4776 4980
X;4641;4677 4709 4743 4777 4981
X;4642;4678 4710 4744 4778 4982
X;4643;4679 4711 4745 4779 4983
X;4644;4680 4712 4746 4780 4984
X;4646;4676 4714 4748 4782 4986
X;4647;4681 4715 4749 4783 4987
X;4648;4682 4716 4750 4784 4988
X;4649;4683 4717 4751 4785 4989
X;4650;4684 4718 4752 4786 4990
)";

// Gives the text that follows the code in a row's description. The group changes the result for
// 361 alone; every other code has one name in all groups.
QString nomeSubfuncao(int grupo, const QString &subfuncao)
{
    // Must cover every subfunction the table uses apart from 000, which the parser describes
    // itself without calling this function.
    static const QHash<QString, QString> nomes = {
        {u"122"_s, QStringLiteral("Administração Geral")},
        {u"306"_s, QStringLiteral("Alimentação e Nutrição - Merenda Escolar")},
        {u"361"_s, QStringLiteral("Ensino Fundamental")},
        {u"362"_s, QStringLiteral("Ensino Médio")},
        {u"363"_s, QStringLiteral("Ensino Profissional")},
        {u"364"_s, QStringLiteral("Ensino Superior")},
        {u"365"_s, QStringLiteral("Educação Infantil")},
        {u"366"_s, QStringLiteral("Educação de Jovens e Adultos")},
        {u"367"_s, QStringLiteral("Educação Especial")},
        {u"782"_s, QStringLiteral("Transporte Escolar")},
        {u"271"_s, QStringLiteral("Previdência Básica")},
        {u"272"_s, QStringLiteral("Previdência do Regime Estatutário")},
        {u"273"_s, QStringLiteral("Previdência Complementar")},
        {u"274"_s, QStringLiteral("Previdência Especial")},
        {u"392"_s, QStringLiteral("Difusão Cultural")},
        {u"722"_s, QStringLiteral("Telecomunicações (Educação a Distância)")},
        {u"812"_s, QStringLiteral("Desporto Comunitário")},
        {u"813"_s, QStringLiteral("Lazer")},
    };
    // Has to come before the general look-up, which would find the plain name. Field 7 of group 1
    // thus reads "361 - Ensino Fundamental - Exceto FUNDEB", while field 1651 of group 11 ends in
    // "361 - Ensino Fundamental" after its FUNDEB path.
    if (grupo == 1 && subfuncao == QLatin1String("361"))
        return QStringLiteral("Ensino Fundamental - Exceto FUNDEB");
    const auto it = nomes.constFind(subfuncao);
    // A code added to the table without a name stops the parse instead of giving a row with half a
    // description. When that happens during a rebuild of MERAX_TIPO, the exception falls inside
    // its transaction, which is rolled back.
    if (it == nomes.cend())
        throw std::logic_error("subfunção sem nome no catálogo: " + subfuncao.toStdString());
    return *it;
}

// Decides by exercise which blocks apply: 2021 and 2022 take A, B and C; 2023 and 2024 add D; 2025
// takes A, C, D and E; from 2026 on F joins these. A new block needs a case here and its letter in
// the list of camposMeraxTipo.
bool blocoEntra(QChar bloco, int exercicio)
{
    switch (bloco.toLatin1()) {
    case 'A': return true;
    // B has to end where E begins, because the two share field numbers: group 10 EF in B and group
    // 21 EF in E both use 1481, 1248, 1249, 1429, 1430 and 1252. With both in force those fields
    // would appear twice.
    case 'B': return exercicio < 2025;
    case 'C': return exercicio > 2020;
    case 'D': return exercicio > 2022;
    case 'E': return exercicio > 2024;
    case 'F': return exercicio > 2025;
    // A line with an unknown letter is still parsed and checked, but no exercise receives it.
    default: return false;
    }
}

// The parsed table, with lines in the order of the text. The block letter stays with each line, so
// the choice by exercise can be made later without parsing again.
struct Tabela
{
    struct Linha
    {
        QChar bloco;
        // One row per pair of the line: the first line of the table, with its pairs from 122 to
        // 782, gives six.
        QList<CampoMeraxTipo> campos;
    };
    QList<Linha> linhas;
};

// The table is parsed at the first call and then kept for the life of the program, so the returned
// reference stays valid. C++ runs the initialiser once even when threads meet here; if it throws,
// nothing is kept and the next call parses again.
const Tabela &tabela()
{
    static const Tabela t = [] {
        Tabela out;
        // Keyed by the field number as text, exactly as the pairs spell it, so a leading zero or a
        // stray blank would make an exception go unnoticed.
        QHash<QString, QStringList> excecoes;
        // The paths contain accented letters, hence the decoding as UTF-8. Skipping empty parts
        // drops the line break that opens the raw string and the blank lines between blocks.
        const QStringList linhas = QString::fromUtf8(kLinhas).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A pass of its own, because the X lines stand at the end of the text while the rows they
        // change come earlier.
        for (const QString &l : linhas) {
            // Empty parts are kept in this split, unlike the one by line: a blank creche mark or
            // path must still hold its place.
            const QStringList c = l.split(QLatin1Char(';'));
            if (c.value(0) == QLatin1String("X"))
                excecoes.insert(c.at(1), c.at(2).split(QLatin1Char(' ')));
        }
        for (const QString &l : linhas) {
            const QStringList c = l.split(QLatin1Char(';'));
            if (c.value(0) == QLatin1String("X"))
                continue;
            // Nine parts are needed even when the last ones are empty, which is why lines without
            // shares end in two semicolons. The check also covers the fixed positions read below,
            // and a semicolon inside a path would fail it.
            if (c.size() != 9)
                throw std::logic_error("linha do catálogo mal formada: " + l.toStdString());
            Tabela::Linha linha;
            linha.bloco = c.at(0).at(0);
            const int grupo = c.at(1).toInt();
            const QString caminho = c.at(5);
            int parte = c.at(7).toInt(); // 0: no share fields
            QList<int> desvios;
            for (const QString &d : c.at(8).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                desvios << d.toInt();
            // The order of the pairs carries meaning: each takes the next share number, so
            // inserting or moving a pair shifts the shares of those after it.
            for (const QString &par : c.at(6).split(QLatin1Char(','))) {
                const QStringList sc = par.split(QLatin1Char(' '));
                CampoMeraxTipo f;
                f.grupo = grupo;
                f.subgrupo = c.at(2);
                f.crechePreescola = c.at(3);
                f.excetoFundeb = c.at(4);
                f.subfuncao = sc.at(0);
                f.campoPlanilha = sc.at(1);
                // The code 000 has no entry among the names and would throw there, so its text is
                // fixed and goes without the code in front.
                const QString base = f.subfuncao == QLatin1String("000")
                                         ? QStringLiteral("Fomento Tempo Integral ( 4% )")
                                         : f.subfuncao + QStringLiteral(" - ") + nomeSubfuncao(grupo, f.subfuncao);
                // The backslash sets the FUNDEB path apart from the item: field 5501 becomes
                // "FUNDEB 70 (Fonte: 540) (Impostos e Transferências)\Fomento Tempo Integral ( 4%
                // )". A line without a path gives the item alone.
                f.descricao = caminho.isEmpty() ? base : caminho + QLatin1Char('\\') + base;
                // Exceptions are looked up first, so they override the rule and also reach lines
                // that have no first share. Field 4470 is such a case: its line ends in two
                // semicolons, and its shares 4505, 4539, 4573, 4507 and 5491 come from the X line.
                if (excecoes.contains(f.campoPlanilha)) {
                    // An X line must list five values, in the order I, Q, C, P, T. They are copied
                    // as text, so field 4471 gets "0" in all five and not empty strings.
                    const QStringList v = excecoes.value(f.campoPlanilha);
                    for (int i = 0; i < 5; ++i)
                        f.partes[i] = v.at(i);
                } else if (parte > 0) {
                    // In the first line of the table, field 1397 gets I 1872, Q 1872 + 645 = 2517,
                    // C 3162, P 3807 and T 4794; field 5, the next pair, starts from 1873 and gets
                    // 2518 for Q.
                    f.partes[0] = QString::number(parte);
                    for (int i = 0; i < 4; ++i)
                        f.partes[i + 1] = QString::number(parte + desvios.at(i));
                }
                // The count moves on even when the row took its shares from an X line, so the rows
                // after it keep their places: in the line starting at 2476, field 1800 is an
                // exception and field 1801 still gets 2479. The test keeps a line without shares
                // at 0; counting there would give its second pair shares starting at 1.
                if (parte > 0)
                    ++parte;
                linha.campos << f;
            }
            out.linhas << linha;
        }
        return out;
    }();
    return t;
}

} // namespace

// Returns a field number that the rows of the exercise are sure to contain, to be looked up in
// CAMPO_PLANILHA. When blocks are added or the limits in blocoEntra change, the choice here must
// follow.
QString marcadorMeraxTipo(int exercicio)
{
    // Field 5521 is in the last line of block F, which applies from 2026 on, so a table filled for
    // an earlier exercise does not have it.
    if (exercicio >= 2026)
        return QStringLiteral("5521");
    // Field 4650 closes block E, which begins in 2025; a table filled from the rows of 2024 lacks
    // it.
    if (exercicio == 2025)
        return QStringLiteral("4650");
    // Field 1397 opens block A, which applies to every exercise served, so its presence shows that
    // the table was filled from this catalogue.
    return QStringLiteral("1397");
}

// The order of the result is part of the contract: the rebuild numbers MERAX_ID by position, so a
// line added in the middle shifts the ids of all rows after it.
QList<CampoMeraxTipo> camposMeraxTipo(int exercicio)
{
    QList<CampoMeraxTipo> out;
    // Needed because blocoEntra has no lower limit for A and B and would let both in for 2020, for
    // example.
    if (exercicio < 2021)
        return out;
    // Block A first, then the others in their order (A's lines are the first of the table).
    for (const QChar bloco : {QChar(u'A'), QChar(u'B'), QChar(u'C'), QChar(u'D'), QChar(u'E'), QChar(u'F')}) {
        if (!blocoEntra(bloco, exercicio))
            continue;
        // Within a block the lines keep the order of the text, not that of the groups: in block E
        // the ES lines of groups 22 and 23 come after the other lines of both groups. The whole
        // table is scanned once for each block that applies.
        for (const Tabela::Linha &l : tabela().linhas)
            if (l.bloco == bloco)
                out << l.campos;
    }
    return out;
}

} // namespace relations
