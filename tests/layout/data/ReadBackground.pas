{ Decodes a binary component stream with Free Pascal's own reader and
  prints it as text: an independent check of the background streams. }
program ReadBackground;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var
  Input, Output: TStream;
  Text: TStringStream;
begin
  Input := TFileStream.Create(ParamStr(1), fmOpenRead);
  Text := TStringStream.Create('');
  try
    ObjectBinaryToText(Input, Text);
    Write(Text.DataString);
  finally
    Text.Free;
    Input.Free;
  end;
end.
