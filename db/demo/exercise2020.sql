/* Demo exercise 2020 of the same municipality, applied over the 2024 script: the same
   entity, accounts and fichas, the year moved four years back, and every relation to the
   code lists left empty, so the relation screens of the layout up to 2020 (their picker and
   automatic relation) can be tried on it. The revenue codes keep the structure in force
   since 2018; the code lists of that layout follow the older one, which the reference
   database's correlation table translates. */

UPDATE VERSAO SET DATA = DATEADD(-4 YEAR TO DATA);
UPDATE CADCLI SET MEXER = '2020';
UPDATE LOGIMPRESSAO SET DATA = DATEADD(-4 YEAR TO DATA),
                        PROTOCOLO = '2020' || SUBSTRING(PROTOCOLO FROM 5);

UPDATE RECEIT SET DTLAN = DATEADD(-4 YEAR TO DTLAN);
UPDATE DESALD SET DTLAN = DATEADD(-4 YEAR TO DTLAN);
UPDATE DESMOV SET DATA = DATEADD(-4 YEAR TO DATA);

/* Nothing related yet: the user relates it on the screens. The 2024 field ids of the
   fichas mean nothing in the catalogue of 2020 either. */
UPDATE RECDIS SET CONTA_MERAX = NULL;
UPDATE TABCATEC SET CONTA_MERAX = NULL;
UPDATE DESDIS SET MERAX_ID = NULL;
UPDATE RECORC_DEDUCOES SET CONTA_MERAX = NULL;

/* The MERAX fields of the layout up to 2020, as an installation that used the module then
   keeps them (the program loads the catalogue from 2021 on only): the fields of the
   teaching stages for the own resources and for FUNDEB, each with the number of its sheet.
   The numbers are those of MERAX's spreadsheet up to 2020, the sheets the return file of that
   layout writes the stage's expense to when a ficha has no field: own resources 361 on 7,
   day care 712, pre-school 11; FUNDEB 361 on 32, day care 730, pre-school 359. Youth and
   adult education and special education have no such sheet there: theirs are the numbers
   MERAX kept for the same fields of own resources in the spreadsheet of 2021 (1415, 1416). */
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (1, 1, '361', '', 'N', 'Ensino Fundamental', '7');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (2, 1, '365', 'C', 'N', 'Educação Infantil - Creche', '712');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (3, 1, '365', 'P', 'N', 'Educação Infantil - Pré-Escola', '11');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (4, 1, '366', '', 'N', 'Educação de Jovens e Adultos', '1415');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (5, 1, '367', '', 'N', 'Educação Especial', '1416');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (6, 2, '361', '', 'N', 'Ensino Fundamental', '32');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (7, 2, '365', 'C', 'N', 'Educação Infantil - Creche', '730');
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA) VALUES (8, 2, '365', 'P', 'N', 'Educação Infantil - Pré-Escola', '359');
