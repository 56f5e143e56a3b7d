{ Customer entry with the form runtime: paints the form drawn in form.scr,
  lets the user fill in its fields, each taking what its mask in form.ent
  allows, and prints what was entered.

  Build, in the folder that holds form.scr and form.ent:
    panel generate --lang=pascal --fields=form -o formdata.inc form
    panel runtime --lang=pascal
    fpc -Mtp -FE. path/to/fieldentry.pas
  Run, on a UTF-8 terminal:
    panel run ./fieldentry }
program FieldEntry;

uses Crt, PanelForm;

{$I formdata.inc}

var
  Values: array[1..formFieldCount] of string;
  I: Integer;

begin
  for I := 1 to formFieldCount do Values[I] := '';
  ClrScr;
  formScreen;
  if EditForm(formFields, Values) then
  begin
    GoToXY(1, 17);
    for I := 1 to formFieldCount do WriteLn(formFields[I].Name, '':13 - Length(formFields[I].Name), Values[I]);
  end
  else
  begin
    GoToXY(1, 17);
    WriteLn('Cancelled.');
    Halt(1);
  end;
end.
