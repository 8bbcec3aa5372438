/* An auxiliary file of two lines. */
INSERT INTO ARQ_AUX (NOMEARQ, CODIGO, DADOS) VALUES ('LEIA-ME.TXT', 1, 'primeira
segunda');
