-- Comment styles of generated scripts (comment_style_cd).
insert into ostrel_comment_style (comment_style_cd, description) values ('DASH', '--');
insert into ostrel_comment_style (comment_style_cd, description) values ('ML', '/**/');
