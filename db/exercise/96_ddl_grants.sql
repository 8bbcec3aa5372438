/* The module brings an older entity table up to date at start-up (ALTER TABLE
   CADCLI/TABEMPRESA ADD ...) logged in as the installation's database user. */
GRANT ALTER ANY TABLE TO PUBLIC;
