<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Quorvix</name>
    <message>
        <source>一些文件无法被删除.</source>
        <translation>Some files could not be deleted.</translation>
    </message>
    <message>
        <source>准态:正在搜索相同的文件</source>
        <translation>Status: looking for identical files</translation>
    </message>
    <message>
        <source>状态:空闲</source>
        <translation>Status: idle</translation>
    </message>
    <message>
        <source>汉化:  邮箱:</source>
        <translation>By:  Mail:</translation>
    </message>
    <message>
        <source>the Quorvix team</source>
        <translation>the Quorvix team</translation>
    </message>
    <message>
        <source>&amp;Open eMail Program</source>
        <translation>&amp;Open Email Program</translation>
    </message>
    <message>
        <source>&amp;Copy eMail Address</source>
        <translation>&amp;Copy Email Address</translation>
    </message>
    <message>
        <source>&amp;Open in Browser</source>
        <translation>&amp;Open in Browser</translation>
    </message>
    <message>
        <source>&amp;Copy Link Location</source>
        <translation>&amp;Copy Link Location</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>All files (*.*) (*)</source>
        <translation>All files (*.*) (*)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Select destination folder</translation>
    </message>
    <message>
        <source>An error occured when trying to read &quot;%1&quot;, maybe its format is not supported. If you rename or remove it, the internal help text will be loaded instead.</source>
        <translation>An error occurred when trying to read &quot;%1&quot;, maybe its format is not supported. If you rename or remove it, the internal help text will be loaded instead.</translation>
    </message>
    <message>
        <source>An error occured when trying to load the internal help text. Please notify the author at mailto:%1! Include the version of Windows you are using and the following internal error name: &quot;%2&quot;. This way you can help improving the program. Thank you very much!</source>
        <translation>An error occurred when trying to load the internal help text. Please notify the author at mailto:%1! Include the version of Linux you are using and the following internal error name: &quot;%2&quot;. This way you can help improving the program. Thank you very much!</translation>
    </message>
    <message>
        <source>The help file could not be loaded.</source>
        <translation>The help file could not be loaded.</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>状态: 空闲</source>
        <translation>Status: idle</translation>
    </message>
    <message>
        <source>选择所有文件</source>
        <translation>Check all files</translation>
    </message>
    <message>
        <source>取消已选的所有文件</source>
        <translation>Uncheck all files</translation>
    </message>
    <message>
        <source>选择选中的文件</source>
        <translation>Check selected</translation>
    </message>
    <message>
        <source>取消已选择的文件</source>
        <translation>Uncheck selected</translation>
    </message>
    <message>
        <source>先择原始复件</source>
        <translation>Check all but last</translation>
    </message>
    <message>
        <source>选择后期复件</source>
        <translation>Check all but first</translation>
    </message>
    <message>
        <source>删除选中的文件</source>
        <translation>Delete checked files</translation>
    </message>
    <message>
        <source>移动选择的文件...</source>
        <translation>Move checked files...</translation>
    </message>
    <message>
        <source>设置重文件的搜索条件...</source>
        <translation>Duplicates have the same...</translation>
    </message>
    <message>
        <source>相同名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>文件名 (不区分大小写)</source>
        <translation>file name (upper and lower case alike)</translation>
    </message>
    <message>
        <source>相同大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>文件长度</source>
        <translation>file length</translation>
    </message>
    <message>
        <source>相同日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>最后修改日期</source>
        <translation>date of the last change</translation>
    </message>
    <message>
        <source>相同的CRC32校验值</source>
        <translation>CRC32 checksum</translation>
    </message>
    <message>
        <source>指纹的文件内容</source>
        <translation>fingerprint of the file contents</translation>
    </message>
    <message>
        <source>文件目录</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>包括子目录</source>
        <translation>with subfolders</translation>
    </message>
    <message>
        <source>check all masks that should be used</source>
        <translation>check all masks that should be used</translation>
    </message>
    <message>
        <source>example: *.dll (see help)</source>
        <translation>example: *.dll (see help)</translation>
    </message>
    <message>
        <source>仅扫瞄以下指定的文件类型:</source>
        <translation>Only scan these file types:</translation>
    </message>
    <message>
        <source>排除下列文件类型:</source>
        <translation>Leave out these file types:</translation>
    </message>
    <message>
        <source>忽略下列文件:</source>
        <translation>Leave out files:</translation>
    </message>
    <message>
        <source>文件或目录含有以下属性:</source>
        <translation>files or folders that are:</translation>
    </message>
    <message>
        <source>只读文件</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>隐藏文件</source>
        <translation>hidden</translation>
    </message>
    <message>
        <source>存档文件</source>
        <translation>archive</translation>
    </message>
    <message>
        <source>系统文件</source>
        <translation>system</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>size</translation>
    </message>
    <message>
        <source>扫瞄时不显示详细信息 (较快)</source>
        <translation>No detailed status (faster)</translation>
    </message>
    <message>
        <source>在注册表中保存设置</source>
        <translation>Save options in the settings file</translation>
    </message>
    <message>
        <source>从注册表删除设置</source>
        <translation>Delete the settings file&apos;s options</translation>
    </message>
    <message>
        <source>选择文件夹</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>no valid directory selected</source>
        <translation>no valid directory selected</translation>
    </message>
    <message>
        <source>The folder &quot;%s&quot; does not exist.<byte value="xd"/>
Do you want it to be created?</source>
        <translation>The folder &quot;%s&quot; does not exist.<byte value="xd"/>
Do you want it to be created?</translation>
    </message>
    <message>
        <source>The folder &quot;%s&quot; could not be created.</source>
        <translation>The folder &quot;%s&quot; could not be created.</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>启动文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>复制所选项</source>
        <translation>Copy selected entries</translation>
    </message>
    <message>
        <source>导出所选项...</source>
        <translation>Export selected entries...</translation>
    </message>
    <message>
        <source>导出所有项...</source>
        <translation>Export all entries...</translation>
    </message>
    <message>
        <source>In some cases you have checked all files of a pair. That means,
<byte value="xd"/>if you continue, all existing copies of these files will be deleted,
<byte value="xd"/>not only duplicates. In general, this is not what you want!<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</source>
        <translation>In some cases you have checked all files of a pair. That means,<byte value="xd"/>
if you continue, all existing copies of these files will be deleted,<byte value="xd"/>
not only duplicates. In general, this is not what you want!<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</translation>
    </message>
    <message>
        <source>没有文件被选中.你可以查看要删除的文件.</source>
        <translation>No files are checked. You have to check the files you want to delete.</translation>
    </message>
    <message>
        <source>You&apos;re about to delete %llu files with a total size of %llu kB.<byte value="xd"/>
Warning: The files are deleted directly, not moved to the Recycle Bin.
<byte value="xd"/><byte value="xd"/>
If you&apos;re not perfectly sure the files can be deleted, it is recommended<byte value="xd"/>
to move them to a backup folder to delete them later or restore them.<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</source>
        <translation>You&apos;re about to delete %llu files with a total size of %llu kB.<byte value="xd"/>
Warning: The files are deleted directly, not moved to the trash.<byte value="xd"/>
<byte value="xd"/>
If you&apos;re not perfectly sure the files can be deleted, it is recommended<byte value="xd"/>
to move them to a backup folder to delete them later or restore them.<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</translation>
    </message>
    <message>
        <source>状态:删除选中的文件...</source>
        <translation>Status: deleting checked files...</translation>
    </message>
    <message>
        <source>- a kept copy was changed or removed after the search</source>
        <translation>- a kept copy was changed or removed after the search</translation>
    </message>
    <message>
        <source>Choose a file to export the entries to</source>
        <translation>Choose a file to export the entries to</translation>
    </message>
    <message>
        <source>Could not export entries (I/O-Error %d occured).</source>
        <translation>Could not export entries (I/O-Error %d occurred).</translation>
    </message>
    <message>
        <source>kept copy changed or removed</source>
        <translation>kept copy changed or removed</translation>
    </message>
    <message>
        <source>kept copy differs</source>
        <translation>kept copy differs</translation>
    </message>
    <message>
        <source>kept copy could not be read</source>
        <translation>kept copy could not be read</translation>
    </message>
    <message>
        <source>in use by another Quorvix window</source>
        <translation>in use by another Quorvix window</translation>
    </message>
    <message>
        <source>changed or removed after the search</source>
        <translation>changed or removed after the search</translation>
    </message>
    <message>
        <source>a folder on the way is a link or belongs to another user</source>
        <translation>a folder on the way is a link or belongs to another user</translation>
    </message>
    <message>
        <source>…and %zu more</source>
        <translation>…and %zu more</translation>
    </message>
    <message>
        <source>没有文件被选中.</source>
        <translation>No files are selected.</translation>
    </message>
    <message>
        <source>In some cases you have checked all files of a pair. That means,<byte value="xd"/>
if you continue, all existing copies of these files will be moved.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</source>
        <translation>In some cases you have checked all files of a pair. That means,<byte value="xd"/>
if you continue, all existing copies of these files will be moved.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>No files are checked. You have to check the files you want to move.</source>
        <translation>No files are checked. You have to check the files you want to move.</translation>
    </message>
    <message>
        <source>You&apos;re about to move %llu files with a total size of %llu kB.<byte value="xd"/>
You will be asked where to move the files.<byte value="xd"/>
The directory structure will be preserved,<byte value="xd"/>
existing files won&apos;t be overwritten.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</source>
        <translation>You&apos;re about to move %llu files with a total size of %llu kB.<byte value="xd"/>
You will be asked where to move the files.<byte value="xd"/>
The directory structure will be preserved,<byte value="xd"/>
existing files won&apos;t be overwritten.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>The folder you&apos;ve just chosen is invalid<byte value="xd"/>
(e.g. a computername or an empty disk drive).</source>
        <translation>The folder you&apos;ve just chosen is invalid<byte value="xd"/>
(e.g. it does not exist or cannot be reached).</translation>
    </message>
    <message>
        <source>Status: moving checked files to &quot;%s&quot;...</source>
        <translation>Status: moving checked files to &quot;%s&quot;...</translation>
    </message>
    <message>
        <source>It seems you are not allowed to write to the<byte value="xd"/>
specified destination directory. Continue anyway?</source>
        <translation>It seems you are not allowed to write to the<byte value="xd"/>
specified destination directory. Continue anyway?</translation>
    </message>
    <message>
        <source>The destination drive is full, no more files will be moved.<byte value="xd"/>
Free up %llu kB of space and try again or choose a<byte value="xd"/>
destination directory on a different volume.</source>
        <translation>The destination drive is full, no more files will be moved.<byte value="xd"/>
Free up %llu kB of space and try again or choose a<byte value="xd"/>
destination directory on a different volume.</translation>
    </message>
    <message>
        <source>There is only %llu kB space available on the destination drive.<byte value="xd"/>
The checked files are %llu kB in size. If you are not moving<byte value="xd"/>
files within the same volume (e.g. from d:\foo\bar to d:\backup)<byte value="xd"/>
you will need to free up %llu kB of space first. Continue anyway?</source>
        <translation>There is only %llu kB space available on the destination drive.<byte value="xd"/>
The checked files are %llu kB in size. If you are not moving<byte value="xd"/>
files within the same volume (e.g. from /data/foo/bar to /data/backup)<byte value="xd"/>
you will need to free up %llu kB of space first. Continue anyway?</translation>
    </message>
    <message>
        <source>Some files couldn&apos;t be moved. Possible reasons are:<byte value="xd"/>
- an existing file would have been overwritten<byte value="xd"/>
- there is no free space left on the destination drive<byte value="xd"/>
- the destination drive is write protected</source>
        <translation>Some files couldn&apos;t be moved. Possible reasons are:<byte value="xd"/>
- an existing file would have been overwritten<byte value="xd"/>
- there is no free space left on the destination drive<byte value="xd"/>
- the destination drive is write protected</translation>
    </message>
    <message>
        <source>未选择文件.(点击图标选择删除文件)</source>
        <translation>No files checked. (Click a row&apos;s picture to check a file.)</translation>
    </message>
    <message>
        <source>1 个文件大小为 %llu kB 已选择.</source>
        <translation>1 file of %llu kB checked.</translation>
    </message>
    <message>
        <source>%u 文件总计大小为 %llu kB 已选择.</source>
        <translation>%u files of %llu kB in total checked.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>你必须检查您的Windows或程序文件的文件<byte value="xd"/>
目录.删除这些文件可能会损害您的系统或安装<byte value="xd"/>
软件,除非你完全知道自己在做什么.你愿意让Quorvix跳过这些文件吗(推荐)?<byte value="xd"/>
(提示:一般来说,最好是只扫描您已收集的文件或者自己创建的文件.例如音乐文件,下载或&quot;我的文档&quot;.)</source>
        <translation>You have checked files in the system or program folders.<byte value="xd"/>
Deleting these files may damage your system or installed<byte value="xd"/>
software, unless you know exactly what you are doing. Do you want Quorvix to skip these files (recommended)?<byte value="xd"/>
(Hint: in general it is best to scan only files you have collected or made yourself, such as music, downloads or &quot;Documents&quot;.)</translation>
    </message>
    <message>
        <source>寻找单独文件项目...</source>
        <translation>Looking for single entries...</translation>
    </message>
    <message>
        <source>删除单个项结果...</source>
        <translation>Removing single entries...</translation>
    </message>
    <message>
        <source>现在列表结果中留下一些单个文件(由于某些设置已有文件被删除或移动).<byte value="xd"/>
你想从列表结果中删除这些项吗?</source>
        <translation>Some single files are now left in the result list (because files of their groups were deleted or moved).<byte value="xd"/>
Do you want to remove these entries from the result list?</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is no valid mask. See help for<byte value="xd"/>
more information about the mask&apos;s syntax.</source>
        <translation>&quot;%s&quot; is no valid mask. See help for<byte value="xd"/>
more information about the mask&apos;s syntax.</translation>
    </message>
    <message>
        <source>Status: comparing files...	[detailed status disabled]</source>
        <translation>Status: comparing files...	[detailed status disabled]</translation>
    </message>
    <message>
        <source>状态:正在计算文件的crc32校验:</source>
        <translation>Status: computing the CRC32 of:</translation>
    </message>
    <message>
        <source>One folder (&quot;%s&quot;) is a subdirectory of &quot;%s&quot;, which is also in the list and scanned recursively. So the first folder would be scanned two times. To solve this conflict, you&apos;ll either have to delete one of the folders or uncheck the second folder&apos;s checkbox (Entry %d).</source>
        <translation>One folder (&quot;%s&quot;) is a subdirectory of &quot;%s&quot;, which is also in the list and scanned recursively. So the first folder would be scanned two times. To solve this conflict, you&apos;ll either have to delete one of the folders or uncheck the second folder&apos;s checkbox (Entry %d).</translation>
    </message>
    <message>
        <source>One folder (&quot;%s&quot;) is a subdirectory of &quot;%s&quot;, which is also in the list and scanned recursively. So the second folder would be scanned two times. To solve this conflict, you&apos;ll either have to delete one of the folders or uncheck the first folder&apos;s checkbox (Entry %d).</source>
        <translation>One folder (&quot;%s&quot;) is a subdirectory of &quot;%s&quot;, which is also in the list and scanned recursively. So the second folder would be scanned two times. To solve this conflict, you&apos;ll either have to delete one of the folders or uncheck the first folder&apos;s checkbox (Entry %d).</translation>
    </message>
    <message>
        <source>The directory &quot;%s&quot; doesn&apos;t exist.</source>
        <translation>The directory &quot;%s&quot; doesn&apos;t exist.</translation>
    </message>
    <message>
        <source>你必须选择至少一个做为标准,<byte value="xd"/>
例如大小和CRC32.</source>
        <translation>You have to choose at least one criterion,<byte value="xd"/>
for example size and CRC32.</translation>
    </message>
    <message>
        <source>You have selected a CRC32 checksum comparison but no size comparison.<byte value="xd"/>
This is NOT recommended. Two files are only identical in content if both<byte value="xd"/>
their file size and their CRC32 checksum match.<byte value="xd"/>
<byte value="xd"/>
Do you want to include a size comparison?</source>
        <translation>You have selected a CRC32 checksum comparison but no size comparison.<byte value="xd"/>
This is NOT recommended. Two files are only identical in content if both<byte value="xd"/>
their file size and their CRC32 checksum match.<byte value="xd"/>
<byte value="xd"/>
Do you want to include a size comparison?</translation>
    </message>
    <message>
        <source>目录列表是空的,请选择一个文件夹.你现在要填加文件夹吗?</source>
        <translation>The folder list is empty, please choose a folder. Do you want to add a folder now?</translation>
    </message>
    <message>
        <source>只有一个文件.</source>
        <translation>There is only one file.</translation>
    </message>
    <message>
        <source>没有找到文件,也许你应当检查一下文件属性.</source>
        <translation>No files were found; maybe you should check the file attributes.</translation>
    </message>
    <message>
        <source>未能再次搜索.</source>
        <translation> The search cannot go on.</translation>
    </message>
    <message>
        <source>没找到重复文件.</source>
        <translation>No duplicate files found.</translation>
    </message>
    <message>
        <source>你真的想中止操作吗?</source>
        <translation>Do you really want to abort?</translation>
    </message>
    <message>
        <source>aborting after current operation...</source>
        <translation>aborting after current operation...</translation>
    </message>
    <message>
        <source>&quot;%s&quot;已在此列表中.</source>
        <translation>&quot;%s&quot; is already in the list.</translation>
    </message>
    <message>
        <source>状态:正在创建文件列表</source>
        <translation>Status: building the file list</translation>
    </message>
    <message>
        <source>状态:正在创建文件列表...</source>
        <translation>Status: building the file list...</translation>
    </message>
    <message>
        <source>路径:</source>
        <translation>Path:</translation>
    </message>
    <message>
        <source>您刚才选择的文件夹是无效的（例如计算机名或一个空磁盘驱动器）.<byte value="xd"/>
</source>
        <translation>The folder you&apos;ve just chosen is invalid (e.g. it does not exist or cannot be reached).<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>你刚才选择的(&quot;%s&quot;)是子目录文件夹&quot;%s&quot;,已经在列表中.所以新的文件夹将会被扫瞄两次.</source>
        <translation>The folder you&apos;ve just chosen (&quot;%s&quot;) is a subfolder of &quot;%s&quot;, which is already in the list. So the new folder would be scanned twice.</translation>
    </message>
    <message>
        <source>列表中的文件夹 (&quot;%s&quot;)是您刚才已选择的(&quot;%s&quot;).文件夹中的子目录,如果你不删除它你将无法再次搜索.</source>
        <translation>The listed folder (&quot;%s&quot;) is a subfolder of the folder you have just chosen (&quot;%s&quot;). Unless you remove it, you will not be able to search.</translation>
    </message>
    <message>
        <source>You entered a mask &quot;%1$s&quot;. This mask would only match<byte value="xd"/>
files with exactly this name while &quot;*%1$s&quot; would also<byte value="xd"/>
match &quot;foo%1$s&quot;, &quot;bar%1$s&quot; and so on.<byte value="xd"/>
Do you want to add &quot;*%1$s&quot; instead of &quot;%1$s&quot;?</source>
        <translation>You entered a mask &quot;%1$s&quot;. This mask would only match<byte value="xd"/>
files with exactly this name while &quot;*%1$s&quot; would also<byte value="xd"/>
match &quot;foo%1$s&quot;, &quot;bar%1$s&quot; and so on.<byte value="xd"/>
Do you want to add &quot;*%1$s&quot; instead of &quot;%1$s&quot;?</translation>
    </message>
    <message>
        <source>无法获得 &apos;%s&apos; 数据</source>
        <translation>Could not get the data of &apos;%s&apos;</translation>
    </message>
    <message>
        <source>无效的数据类型 &apos;%s&apos;</source>
        <translation>Invalid data type of &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Uninstalling Quorvix</source>
        <translation>Uninstalling Quorvix</translation>
    </message>
    <message>
        <source>This will uninstall Quorvix and all of its components.<byte value="xd"/>
All its registry entries will be removed as well as<byte value="xd"/>
Quorvix.exe and its help file qx-help.rtf, if installed.<byte value="xd"/>
If Quorvix was running, make sure to close it<byte value="xd"/>
before proceding. Do you want to continue?</source>
        <translation>This will uninstall Quorvix and all of its components.<byte value="xd"/>
All its entries in the settings files will be removed as well as<byte value="xd"/>
the program and its help file qx-help.rtf, if installed.<byte value="xd"/>
If Quorvix was running, make sure to close it<byte value="xd"/>
before proceeding. Do you want to continue?</translation>
    </message>
    <message>
        <source>Quorvix&apos;s entries into the Windows registry have<byte value="xd"/>
been removed, but the uninstaller could not be extracted<byte value="xd"/>
and run properly.<byte value="xd"/>
To uninstall Quorvix completely, you have to delete<byte value="xd"/>
&quot;%s&quot; manually.<byte value="xd"/>
Open its directory now?</source>
        <translation>Quorvix&apos;s entries in the settings files have<byte value="xd"/>
been removed, but the uninstaller could not be extracted<byte value="xd"/>
and run properly.<byte value="xd"/>
To uninstall Quorvix completely, you have to delete<byte value="xd"/>
&quot;%s&quot; manually.<byte value="xd"/>
Open its directory now?</translation>
    </message>
    <message>
        <source>Quorvix Uninstaller</source>
        <translation>Quorvix Uninstaller</translation>
    </message>
    <message>
        <source> and all of its components are being removed... Please be patient.</source>
        <translation> and all of its components are being removed... Please be patient.</translation>
    </message>
    <message>
        <source>Files are being closed to start uninstalling...</source>
        <translation>Files are being closed to start uninstalling...</translation>
    </message>
    <message>
        <source>This uninstaller only works if it is called by the application it has been designed for. If you found it in your Temp directory, you may safely delete it; this should have happened automatically anyway.</source>
        <translation>This uninstaller only works if it is called by the application it has been designed for. If you found it in your temporary folder, you may safely delete it; this should have happened automatically anyway.</translation>
    </message>
    <message>
        <source>Uninstallation has been completed.</source>
        <translation>Uninstallation has been completed.</translation>
    </message>
    <message>
        <source>Deleting </source>
        <translation>Deleting </translation>
    </message>
    <message>
        <source>Removing </source>
        <translation>Removing </translation>
    </message>
    <message>
        <source>Could not remove &quot;%s&quot;, I/O-Error %d</source>
        <translation>Could not remove &quot;%s&quot;, I/O-Error %d</translation>
    </message>
    <message>
        <source>The directory &quot;%s&quot; has not been removed as it still contains user-generated files or is in use.</source>
        <translation>The directory &quot;%s&quot; has not been removed as it still contains user-generated files or is in use.</translation>
    </message>
    <message>
        <source>Uninstalling </source>
        <translation>Uninstalling </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>删除时移到回收站</source>
        <translation>Move deleted files to the trash</translation>
    </message>
    <message>
        <source>You&apos;re about to move %llu files with a total size of %llu kB to the trash.<byte value="xd"/>
They can be restored from the trash until it is emptied.<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</source>
        <translation>You&apos;re about to move %llu files with a total size of %llu kB to the trash.<byte value="xd"/>
They can be restored from the trash until it is emptied.<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</translation>
    </message>
    <message>
        <source>no trash can be used on its file system</source>
        <translation>no trash can be used on its file system</translation>
    </message>
    <message>
        <source>The settings file<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
is larger than 64 MiB. It has been kept as<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
and Quorvix starts with its default settings.</source>
        <translation>The settings file<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
is larger than 64 MiB. It has been kept as<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
and Quorvix starts with its default settings.</translation>
    </message>
    <message>
        <source>The settings file<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
is not a regular file. It has been left as it is, and Quorvix starts with its default settings.</source>
        <translation>The settings file<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
is not a regular file. It has been left as it is, and Quorvix starts with its default settings.</translation>
    </message>
    <message>
        <source>&quot;%s&quot; has been changed since it was installed and has not been removed.</source>
        <translation>&quot;%s&quot; has been changed since it was installed and has not been removed.</translation>
    </message>
    <message>
        <source>&quot;%s&quot; was not installed with Quorvix and has not been removed.</source>
        <translation>&quot;%s&quot; was not installed with Quorvix and has not been removed.</translation>
    </message>
    <message>
        <source>The uninstaller could not be extracted and run properly, so nothing<byte value="xd"/>
has been removed: Quorvix&apos;s settings and files are as they were.<byte value="xd"/>
To uninstall Quorvix by hand, delete the files listed in<byte value="xd"/>
&quot;%s&quot;.<byte value="xd"/>
Open its directory now?</source>
        <translation>The uninstaller could not be extracted and run properly, so nothing<byte value="xd"/>
has been removed: Quorvix&apos;s settings and files are as they were.<byte value="xd"/>
To uninstall Quorvix by hand, delete the files listed in<byte value="xd"/>
&quot;%s&quot;.<byte value="xd"/>
Open its directory now?</translation>
    </message>
    <message>
        <source>Quorvix was not installed by its own install step: there is no install<byte value="xd"/>
manifest beside &quot;%s&quot;.<byte value="xd"/>
Nothing has been removed. If a package manager installed Quorvix,<byte value="xd"/>
remove it with the package manager; a copy in a build folder goes<byte value="xd"/>
with that folder when you delete it.</source>
        <translation>Quorvix was not installed by its own install step: there is no install<byte value="xd"/>
manifest beside &quot;%s&quot;.<byte value="xd"/>
Nothing has been removed. If a package manager installed Quorvix,<byte value="xd"/>
remove it with the package manager; a copy in a build folder goes<byte value="xd"/>
with that folder when you delete it.</translation>
    </message>
    <message>
        <source>已找到 %1 个文件</source>
        <translation>%1 files found</translation>
    </message>
    <message>
        <source>设置文件 &quot;%s&quot; 已损坏, 已另存为 &quot;%s&quot;.</source>
        <translation>The settings file &quot;%s&quot; is damaged; it has been kept as &quot;%s&quot;.</translation>
    </message>
    <message>
        <source>设置文件 &quot;%s&quot; 已损坏.</source>
        <translation>The settings file &quot;%s&quot; is damaged.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
第 %d 行无法读取.</source>
        <translation><byte value="xd"/>
Line %d could not be read.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
能读取的设置都已载入, 其余的设置为默认值.</source>
        <translation><byte value="xd"/>
Every setting that could be read has been loaded; the others are back to their defaults.</translation>
    </message>
    <message>
        <source>The file &quot;%s&quot; does not exist any more.</source>
        <translation>The file &quot;%s&quot; does not exist any more.</translation>
    </message>
    <message>
        <source>The folder &quot;%s&quot; does not exist any more.</source>
        <translation>The folder &quot;%s&quot; does not exist any more.</translation>
    </message>
</context>
<context>
    <name>quorvix-find</name>
    <message>
        <source>comparing </source>
        <translation>comparing </translation>
    </message>
    <message>
        <source>searching  </source>
        <translation>searching  </translation>
    </message>
    <message>
        <source>empty folder name</source>
        <translation>empty folder name</translation>
    </message>
    <message>
        <source>unknown option &apos;%s&apos;</source>
        <translation>unknown option &apos;%s&apos;</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; takes no value</source>
        <translation>option &apos;%s&apos; takes no value</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; needs a value</source>
        <translation>option &apos;%s&apos; needs a value</translation>
    </message>
    <message>
        <source>option &apos;--top&apos; needs a folder</source>
        <translation>option &apos;--top&apos; needs a folder</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; needs a mask</source>
        <translation>option &apos;%s&apos; needs a mask</translation>
    </message>
    <message>
        <source>option &apos;--skip-size&apos; given more than once</source>
        <translation>option &apos;--skip-size&apos; given more than once</translation>
    </message>
    <message>
        <source>invalid size limit &apos;%s&apos; (expected &lt;N, &gt;N or =N with N from 0 to 2147483647, optionally followed by B, kB or MB)</source>
        <translation>invalid size limit &apos;%s&apos; (expected &lt;N, &gt;N or =N with N from 0 to 2147483647, optionally followed by B, kB or MB)</translation>
    </message>
    <message>
        <source>no folder given</source>
        <translation>no folder given</translation>
    </message>
    <message>
        <source>Try &apos;quorvix-find --help&apos;.</source>
        <translation>Try &apos;quorvix-find --help&apos;.</translation>
    </message>
    <message>
        <source>: the fault is at position %d.
</source>
        <translation>: the fault is at position %d.
</translation>
    </message>
    <message>
        <source>cannot read the working folder: </source>
        <translation>cannot read the working folder: </translation>
    </message>
    <message>
        <source>cannot write the results: </source>
        <translation>cannot write the results: </translation>
    </message>
    <message>
        <source>Usage: quorvix-find [OPTION]... FOLDER...
Lists the groups of duplicate files found in the folders.

  FOLDER                 searched together with all its subfolders, in the order given
  --top FOLDER           searched without its subfolders (keeps its place in the order)
  --name --size --date --crc     criteria; default --size --crc; giving any replaces the default
  --include MASK  --exclude MASK repeatable; only names matching an include mask are scanned,
                                 names matching an exclude mask are left out
  --skip-hidden  --skip-system
  --skip-size OPN[UNIT]  OP one of &lt; &gt; =, N decimal, UNIT B, kB or MB (default B): leave out
                         files smaller than / larger than / equal to N*1024^u bytes
  --help  --version

MASK is matched against file names alone: * any run of characters, ? one
character (a byte that is no character of the locale counts as one), [a-c]
one character of a set, [!a-c] one not in it, ranges by character code;
ASCII letters match without regard to case, all other characters only exactly.

With --crc, files are listed together only when their bytes are the same:
a 128-bit digest, seeded afresh for every search, backs the CRC-32 shown.
The names of a hard-linked file are one file, listed once under the first
name found.

Each listed file is one line: the group parity (1 for the first group, then
alternating), the check digit 0, then TAB-separated name, folder, size,
date-time and, with --crc, the CRC-32; lines end in CR LF.
Exit status: 0 when the search ran, 1 when the results could not be
written, 2 on bad arguments or folders, 130 when stopped by Ctrl-C.
</source>
        <translation>Usage: quorvix-find [OPTION]... FOLDER...
Lists the groups of duplicate files found in the folders.

  FOLDER                 searched together with all its subfolders, in the order given
  --top FOLDER           searched without its subfolders (keeps its place in the order)
  --name --size --date --crc     criteria; default --size --crc; giving any replaces the default
  --include MASK  --exclude MASK repeatable; only names matching an include mask are scanned,
                                 names matching an exclude mask are left out
  --skip-hidden  --skip-system
  --skip-size OPN[UNIT]  OP one of &lt; &gt; =, N decimal, UNIT B, kB or MB (default B): leave out
                         files smaller than / larger than / equal to N*1024^u bytes
  --help  --version

MASK is matched against file names alone: * any run of characters, ? one
character (a byte that is no character of the locale counts as one), [a-c]
one character of a set, [!a-c] one not in it, ranges by character code;
ASCII letters match without regard to case, all other characters only exactly.

With --crc, files are listed together only when their bytes are the same:
a 128-bit digest, seeded afresh for every search, backs the CRC-32 shown.
The names of a hard-linked file are one file, listed once under the first
name found.

Each listed file is one line: the group parity (1 for the first group, then
alternating), the check digit 0, then TAB-separated name, folder, size,
date-time and, with --crc, the CRC-32; lines end in CR LF.
Exit status: 0 when the search ran, 1 when the results could not be
written, 2 on bad arguments or folders, 130 when stopped by Ctrl-C.
</translation>
    </message>
    <message>
        <source>going on without a size comparison (add --size to include one).</source>
        <translation>going on without a size comparison (add --size to include one).</translation>
    </message>
</context>
</TS>
