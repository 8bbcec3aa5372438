/* The entity of the exercise 2027 and the field catalogue's marker row, so the
   start-up leaves the catalogue alone. */
INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);
INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA)
  VALUES (1, 1, 'SP', '2027', '11.111.111/0001-11', 'PREFEITURA MUNICIPAL DE EXEMPLO', 1);
INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, DESCRICAO, CAMPO_PLANILHA) VALUES (1, 1, 'Marcador', '5521');
