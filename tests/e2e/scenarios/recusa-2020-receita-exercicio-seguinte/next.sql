-- include=entidade-2021
-- include=seguinte-2021-de-2020

/* In 2021 the IPTU ficha has no code. */
UPDATE RECDIS SET CONTA_MERAX = NULL WHERE FICHA = 1;
