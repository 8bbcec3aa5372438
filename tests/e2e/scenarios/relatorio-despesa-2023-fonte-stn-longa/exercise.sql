/* Fichas 1 and 2 (entity 1) under STN source 1.542.0000, named in 249 characters; ficha 3
   (entity 2) under 1.500.0000. */
INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (1, 1, '1.500.0000', 'Recursos não Vinculados de Impostos');
INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (2, 1, '1.542.0000', 'Transferências do Fundo de Manutenção e Desenvolvimento da Educação Básica e de Valorização dos Profissionais da Educação - FUNDEB - Complementação da União - VAAT - destinadas à educação infantil e à remuneração dos profissionais da educação básica');
UPDATE DESDIS SET FONTE_STN = '1.542.0000', FK_FONTE_STN = 2 WHERE FICHA IN (1, 2);
UPDATE DESDIS SET FONTE_STN = '1.500.0000', FK_FONTE_STN = 1 WHERE FICHA = 3;
