/* Demo exercise 2021 of the same municipality, applied over the 2024 script: the exercise
   after 2020, whose budget the sixth period's return of 2020 reads (the forecast and the
   initial allocation of each ficha). The same entity, accounts and fichas, with the year
   moved three years back. Its fichas keep the fields (MERAX_ID) of the 2024 script; the
   field catalogue they name is exercise2021-campos.sql, the rows the module's rebuild writes
   for 2021. */

UPDATE VERSAO SET DATA = DATEADD(-3 YEAR TO DATA);
UPDATE CADCLI SET MEXER = '2021';
UPDATE LOGIMPRESSAO SET DATA = DATEADD(-3 YEAR TO DATA),
                        PROTOCOLO = '2021' || SUBSTRING(PROTOCOLO FROM 5);

UPDATE RECEIT SET DTLAN = DATEADD(-3 YEAR TO DTLAN);
UPDATE DESALD SET DTLAN = DATEADD(-3 YEAR TO DTLAN);
UPDATE DESMOV SET DATA = DATEADD(-3 YEAR TO DATA);

/* Related as the relation screens of 2020 relate the next exercise (their "Exercício
   Seguinte" pages): to the code lists of the layout up to 2020, which the return of 2020
   is written in. */
UPDATE RECDIS SET CONTA_MERAX = CASE CODRE
    WHEN '1112500100' THEN '411120200'
    WHEN '1114511100' THEN '411130500'
    WHEN '1711510100' THEN '417210102'
    WHEN '1751500100' THEN '417240100'
    WHEN '2421010100' THEN '424710000'
    WHEN '9517115101' THEN '4917210102' END;
UPDATE RECORC_DEDUCOES SET CONTA_MERAX = '4917210102';
UPDATE TABCATEC SET CONTA_MERAX = CASE CATEC
    WHEN '3319011' THEN '333190110'
    WHEN '3339030' THEN '333390300'
    WHEN '4449052' THEN '344490520' END;
