void form_screen(void)
{
  gotoxy(3,1);
  cputs("ษออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออป");
  gotoxy(3,2);
  cputs("บ                              CUSTOMER ENTRY                              บ");
  gotoxy(3,3);
  cputs("ฬออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออน");
  gotoxy(3,4);
  cputs("บ  Customer no. :                        Date :                            บ");
  gotoxy(3,5);
  cputs("บ                                                                          บ");
  gotoxy(3,6);
  cputs("บ  Name         :                                                          บ");
  gotoxy(3,7);
  cputs("บ  Street       :                                                          บ");
  gotoxy(3,8);
  cputs("บ  Zip / City   :                                                          บ");
  gotoxy(3,9);
  cputs("บ  Phone        :                        Fax  :                            บ");
  gotoxy(3,10);
  cputs("บ                                                                          บ");
  gotoxy(3,11);
  cputs("บ  Credit limit :                        Terms:      days                  บ");
  gotoxy(3,12);
  cputs("บ  Remarks      :                                                          บ");
  gotoxy(3,13);
  cputs("บ                                                                          บ");
  gotoxy(3,14);
  cputs("ศออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออผ");
  gotoxy(6,16);
  cputs("F1 Help     F2 Save     F10 Next page     Esc Quit");
  /*  DATA FIELD COORDINATES AND LENGTHS */  /*  6-column data field at (21,4)  */
  /*  8-column data field at (52,4)  */
  /*  30-column data field at (21,6)  */
  /*  30-column data field at (21,7)  */
  /*  5-column data field at (21,8)  */
  /*  24-column data field at (27,8)  */
  /*  15-column data field at (21,9)  */
  /*  15-column data field at (52,9)  */
  /*  8-column data field at (21,11)  */
  /*  3-column data field at (52,11)  */
  /*  50-column data field at (21,12)  */
}  /*  form_screen() */
