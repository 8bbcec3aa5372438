/* A CE entity whose STN registry holds one short code of the earlier form. */
UPDATE CADCLI SET EST = 'CE';
INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.001', 'Recursos Ordinários');
