<!-- Tarnwick home page template. Lines 2 to 4: title, author, notes.         
Plain Page          
Tarnwick         
Everything, no styling  
-->
<HTML>
<HEAD>
<TITLE>@!TITLE!@</TITLE>
</HEAD>
<BODY @!BACKGROUND!@>
@!HEADING!@
@!PICTURE!@
@!TEXT!@
@!LINK1!@
@!LINK2!@
@!LINK3!@
@!AUTHOR!@
@!EMAIL!@
@!UPDATED!@
<!-- @!TODAY!@ -->
</BODY>
</HTML>